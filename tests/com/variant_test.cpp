/*
 * Tests Variant conversion against a table. Empty converts to each type's zero or empty value, and
 * unsigned and plain integers convert to I4, wrapping when needed. A nonzero integer becomes true,
 * while text, date and error values refuse the conversion. The file also checks what Missing
 * holds.
 */
#include "com/variant.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using com::Variant;
using com::VarType;

struct ConversionCase {
  const char* name;
  Variant from;
  VarType to;
  std::optional<std::int64_t> expected_integer;  // nullopt: the conversion fails
};

class VariantConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(VariantConversion, ConvertsLikeAutomation) {
  const ConversionCase& row = GetParam();
  const std::optional<Variant> converted = row.from.ConvertTo(row.to);
  // Success and failure must agree before any value is compared.
  ASSERT_EQ(converted.has_value(), row.expected_integer.has_value());
  if (!converted) return;
  EXPECT_EQ(converted->type(), row.to);
  EXPECT_EQ(converted->integer(), row.expected_integer);
}

const ConversionCase kConversions[] = {
    {"EmptyToI4", Variant(), VarType::kI4, 0},
    {"EmptyToBool", Variant(), VarType::kBool, 0},
    {"UI4ToI4", Variant::UI4(7), VarType::kI4, 7},
    {"IntToI4", Variant::Int(1), VarType::kI4, 1},
    {"I4ToBool", Variant::I4(5), VarType::kBool, 1},
    {"LargeUI4WrapsToNegativeI4", Variant::UI4(0xFFFFFFFF), VarType::kI4, -1},
    {"TextToI4Fails", Variant::Bstr(u"7"), VarType::kI4, std::nullopt},
    {"DateToI4Fails", Variant::Date(1.5), VarType::kI4, std::nullopt},
    {"ErrorToBoolFails", Variant::Missing(), VarType::kBool, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Com, VariantConversion, testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Variant, EmptyBecomesEachTypesEmptyValue) {
  EXPECT_EQ(Variant().ConvertTo(VarType::kBstr)->text(), u"");
  EXPECT_EQ(Variant().ConvertTo(VarType::kDate)->date(), 0.0);
  // Empty converted to a dispatch gives a null object.
  EXPECT_FALSE(Variant().ConvertTo(VarType::kDispatch)->object());
}

TEST(Variant, MissingIsErrorParamNotFound) {
  const Variant missing = Variant::Missing();
  EXPECT_EQ(missing.type(), VarType::kError);
  EXPECT_EQ(missing.error(), 0x80020004u);
  EXPECT_TRUE(missing.is_missing());
  // Only this one status counts as missing; another error code does not.
  EXPECT_FALSE(Variant::Error(0x80004005).is_missing());
}

}  // namespace
