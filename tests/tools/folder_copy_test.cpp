// pstcopy keeps each folder's own properties (a hidden folder stays hidden,
// its comment and times stay), as the engine and libpff's Python binding read
// the copy; and tells how many folders and items an ANSI copy could not
// give every character.

#include <gtest/gtest.h>

#include <algorithm>

#include "com/text.h"
#include "pst/messaging/messaging.h"
#include "support/fixture_stores.h"
#include "support/property_bytes.h"
#include "support/pypff_folder_properties.h"
#include "support/row_name.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::FixtureFolder;

constexpr char16_t kTop[] = u"Top of Personal Folders";
constexpr char16_t kHidden[] = u"Conversation Action Settings";
// The eight characters lie outside code page 1252, so an ANSI copy turns the name into eight '?'
// characters.
constexpr char16_t kJapanese[] = u"削除済みアイテム";  // "Deleted Items" in Japanese

// Packs the property id into the high 16 bits and the type into the low 16, e.g. Tag(0x3004,
// 0x001F) = 0x3004001F.
constexpr std::uint32_t Tag(std::uint16_t id, std::uint16_t type) {
  return (std::uint32_t{id} << 16) | type;
}

// Writes the 64-bit time little-endian, low byte first: a time of 0x0102 gives 02 01 followed by
// six zero bytes.
std::vector<std::byte> TimeBytes(pst::FileTime time) {
  std::vector<std::byte> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::byte>(time >> (8 * i)));
  return bytes;
}

// A hidden system folder with a comment and its times, as Outlook keeps
// conversation settings; the ids libpff lists for them.
std::vector<pst::Property> HiddenFolderProperties() {
  // Types 0x000B, 0x001F and 0x0040 are MAPI boolean, UTF-16 string and FILETIME; the comment's
  // "é" fits in code page 1252, so an ANSI copy keeps it intact.
  return {
      {Tag(0x10F4, 0x000B), {std::byte{1}}, {}},  // PidTagAttributeHidden
      {Tag(0x10F6, 0x000B), {std::byte{1}}, {}},  // PidTagAttributeSystem
      {Tag(0x3004, 0x001F), testing_support::Utf16Bytes(u"Réglages des conversations"), {}},
      {Tag(0x3007, 0x0040), TimeBytes(testing_support::FileTimeOf(2010, 5, 6, 7, 8, 9)), {}},
      {Tag(0x3008, 0x0040), TimeBytes(testing_support::FileTimeOf(2013, 1, 2, 3, 4, 5)), {}},
  };
}
// The same five ids, in four-digit hex form, that HiddenFolderProperties tags carry, as they
// appear in pypff's listing.
constexpr const char* kHiddenFolderIds[] = {"10F4", "10F6", "3004", "3007", "3008"};

struct CopyRow {
  const char* format;
  const char* encryption;
};
void PrintTo(const CopyRow& row, std::ostream* out) { *out << row.format << " " << row.encryption; }

// All six pairs, so each format meets each encryption.
constexpr CopyRow kRows[] = {
    {"unicode", "none"}, {"unicode", "compressible"}, {"unicode", "high"},
    {"ansi", "none"},    {"ansi", "compressible"},    {"ansi", "high"},
};

class FolderCopy : public testing::TestWithParam<CopyRow> {
 protected:
  void SetUp() override {
    FixtureFolder hidden{.name = kHidden, .container_class = u"IPF.Configuration"};
    hidden.properties = HiddenFolderProperties();
    FixtureFolder japanese{.name = kJapanese};
    // The subject also holds characters outside code page 1252, which makes it the one item an
    // ANSI copy reports as losing characters.
    japanese.messages = {
        testing_support::Mail(u"東京から", testing_support::FileTimeOf(2020, 1, 1))};
    testing_support::WriteFixtureStore(source(), {.folders = {hidden, japanese}});
  }

  std::filesystem::path source() const { return work_.path() / "source.pst"; }
  std::filesystem::path copy() const { return work_.path() / "copy.pst"; }
  bool ansi() const { return std::string(GetParam().format) == "ansi"; }

  testing_support::ProgramResult Copy() const {
    return testing_support::RunProgram({testing_support::ToolPath("pstcopy").string(),
                                        source().string(), copy().string(), "--format",
                                        GetParam().format, "--encryption", GetParam().encryption});
  }

 private:
  testing_support::TempDir work_;
};

// Looks only at the root's direct subfolders and returns the first whose name matches; nullopt if
// none does.
std::optional<pst::Nid> Subfolder(const pst::Store& store, std::u16string_view name) {
  for (pst::Nid folder : store.Subfolders(store.root_folder()))
    if (store.ReadFolder(folder).name == name) return folder;
  return std::nullopt;
}

TEST_P(FolderCopy, KeepsTheHiddenFolderAsItWas) {
  const auto copied = Copy();
  ASSERT_EQ(copied.exit_code, 0) << copied.err;
  for (const auto& problem : pst::CheckFile(copy())) ADD_FAILURE() << problem;

  const auto store = pst::Store::Open(copy());
  const auto hidden = Subfolder(*store, kHidden);
  ASSERT_TRUE(hidden);
  const auto properties = store->ReadFolderProperties(*hidden);
  for (const pst::Property& kept : HiddenFolderProperties()) {
    SCOPED_TRACE(pst::Hex(kept.tag));
    const auto found = std::ranges::find_if(
        properties, [&](const pst::Property& property) { return property.tag == kept.tag; });
    // ASSERT rather than EXPECT, because found is dereferenced just below.
    ASSERT_NE(found, properties.end());
    EXPECT_EQ(found->value, kept.value);
  }

  // libpff lists in the copy what it lists in the source.
  const std::string top = com::ToUtf8(kTop);
  const auto in_source = testing_support::FolderPropertiesByPypff(source(), top, ansi());
  const auto in_copy = testing_support::FolderPropertiesByPypff(copy(), top);
  // Each pypff line starts with the quoted folder path and a tab, then the property id and a tab;
  // rfind(prefix, 0) == 0 is a starts-with test.
  const std::string hidden_path = "\"/" + top + "/" + com::ToUtf8(kHidden) + "\"\t";
  for (const char* id : kHiddenFolderIds) {
    const std::string prefix = hidden_path + id + "\t";
    const auto listed = [&](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    const auto source_line = std::ranges::find_if(in_source, listed);
    ASSERT_NE(source_line, in_source.end()) << id;
    // The copy must list the source's whole line, value included, not just the id.
    EXPECT_NE(std::ranges::find(in_copy, *source_line), in_copy.end()) << *source_line;
  }
}

// An ANSI copy writes "????????" for the Japanese folder's name and the
// subject of its mail, and says so; a Unicode copy keeps both.
TEST_P(FolderCopy, ToldWhichFoldersAndItemsLostCharacters) {
  const auto copied = Copy();
  ASSERT_EQ(copied.exit_code, 0) << copied.err;
  const auto told = copied.err.find("lost characters");
  if (!ansi()) {
    EXPECT_EQ(told, std::string::npos) << copied.err;
  } else {
    // One folder (the Japanese one) and one item (its mail); the hidden folder's comment fits code
    // page 1252, so it is not counted.
    EXPECT_NE(copied.err.find("pstcopy: 1 folder(s) and 1 item(s) lost characters"),
              std::string::npos)
        << copied.err;
  }
  const auto store = pst::Store::Open(copy());
  EXPECT_TRUE(Subfolder(*store, ansi() ? u"????????" : kJapanese));
  const auto in_copy = testing_support::FolderPropertiesByPypff(copy(), com::ToUtf8(kTop));
  // 0x3001 is PidTagDisplayName, so this matches the line giving the Japanese folder's name as
  // stored in the copy.
  const std::string name_line = "\"/" + com::ToUtf8(kTop) + "/" +
                                (ansi() ? "????????" : com::ToUtf8(kJapanese)) + "\"\t3001\t";
  EXPECT_TRUE(std::ranges::any_of(
      in_copy, [&](const std::string& line) { return line.rfind(name_line, 0) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Pstcopy, FolderCopy, testing::ValuesIn(kRows), [](const auto& info) {
  return testing_support::RowName(std::string(info.param.format) + "_" + info.param.encryption);
});

}  // namespace
}  // namespace tools_test
