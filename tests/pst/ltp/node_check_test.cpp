// CheckNode's rules beyond what the readers need: each broken rule gives a line.

#include <gtest/gtest.h>

#include "pst/ltp/ltp.h"

namespace pst::ltp {
namespace {

NodeContent PropertyContextWith(PropertyValue value) {
  PropertyContextBuilder builder(FileFormat::kUnicode);
  builder.Set(std::move(value));
  return builder.Build();
}

NodeContent TableWithColumn(ColumnDescriptor column) {
  // A 4-byte row-id column sits at offset 0, and the column under test at offset 4. One row with
  // no cell values is enough for CheckNode to inspect the column.
  std::vector<ColumnDescriptor> columns = {{kTagLtpRowId, 0, 4, 0}, column};
  TableContextBuilder builder(FileFormat::kUnicode, columns);
  builder.AddRow(1, {});
  return builder.Build();
}

struct RuleCase {
  const char* name;
  NodeContent (*make)();
  const char* expected;  // part of the problem line
};

// Each case builds a node that breaks one rule. The expected text is only a fragment of the
// problem line, and the test matches it with find.
const RuleCase kRules[] = {
    {"FixedSizeValueOfWrongSize",
     [] { return PropertyContextWith(PropertyValue(MakeTag(1, PropType::kInt64), std::vector<std::byte>(4))); },
     "has 4 bytes"},
    {"ObjectWithoutItsSubnode",
     [] { return PropertyContextWith(PropertyValue::Object(MakeTag(1, PropType::kObject), 0x8025, 10)); },
     "missing subnode"},
    {"MultiValuedCountTooLarge",
     [] {
       // The count byte here is 9 in a value only 4 bytes long, so the count claims more elements
       // than the value has room for.
       return PropertyContextWith(PropertyValue(MakeTag(1, PropType::kMultipleString), {std::byte{9}, {}, {}, {}}));
     },
     "ulCount"},
    {"ColumnWiderThanItsType", [] { return TableWithColumn({MakeTag(1, PropType::kInt32), 4, 8, 1}); },
     "8-byte cells"},
    {"StringColumnNotAnHnid", [] { return TableWithColumn({MakeTag(1, PropType::kString), 4, 2, 1}); },
     "2-byte cells"},
};

class CheckRule : public testing::TestWithParam<RuleCase> {};

TEST_P(CheckRule, ReportsTheBrokenRule) {
  // The node is given nid 0x8022 so the test can check that the problem line names it.
  MemoryNode node(GetParam().make(), FileFormat::kUnicode, 0x8022);
  std::vector<std::string> problems = CheckNode(node);
  // The content is otherwise valid, so the single broken rule must yield exactly one line.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(GetParam().expected), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("node 0x8022"), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Node, CheckRule, testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pst::ltp
