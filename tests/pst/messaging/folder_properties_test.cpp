// A folder's own properties given to a folder of another store, as a copy
// gives them: kept, named ones by their names, but for what the store keeps
// itself; text an ANSI file cannot hold is counted, once per folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "pst/messaging/messaging.h"
#include "support/fixture_stores.h"
#include "support/property_bytes.h"
#include "support/test_paths.h"

namespace pst {
namespace {

using testing_support::Le32Bytes;
using testing_support::Utf16Bytes;

constexpr std::uint32_t Tag(std::uint16_t id, std::uint16_t type) {
  return (std::uint32_t{id} << 16) | type;
}

std::vector<std::byte> Bytes(std::initializer_list<std::uint8_t> values) {
  std::vector<std::byte> bytes;
  for (std::uint8_t value : values) bytes.push_back(static_cast<std::byte>(value));
  return bytes;
}

std::vector<std::byte> TimeBytes(FileTime time) {
  std::vector<std::byte> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::byte>(time >> (8 * i)));
  return bytes;
}

const PropertyName kFolderNote =
    testing_support::StringName({std::byte{0x29}, std::byte{0x03}, std::byte{0x02}}, u"FolderNote");

// What a folder of Outlook's holds of its own, and what the copy keeps.
std::vector<Property> KeptProperties() {
  return {
      {Tag(0x10F4, 0x000B), Bytes({1}), {}},                           // PidTagAttributeHidden
      {Tag(0x10F5, 0x000B), Bytes({0}), {}},                           // PidTagAttributeReadOnly
      {Tag(0x10F6, 0x000B), Bytes({1}), {}},                           // PidTagAttributeSystem
      {Tag(0x3004, 0x001F), Utf16Bytes(u"Conversation actions"), {}},  // PidTagComment
      {Tag(0x3007, 0x0040), TimeBytes(testing_support::FileTimeOf(2011, 3, 4, 5, 6, 7)), {}},
      {Tag(0x3008, 0x0040), TimeBytes(testing_support::FileTimeOf(2012, 8, 9, 10, 11, 12)), {}},
      {Tag(0x0E58, 0x0102), Bytes({1, 5, 0, 0, 0, 0, 0, 5, 21, 0, 0, 0}), {}},  // creator SID
      {Tag(0x0F00, 0x0102), Bytes({0xAB, 0xCD}), {}},
      {Tag(0x8000, 0x001F), Utf16Bytes(u"named"), kFolderNote},
  };
}

// What a store keeps itself: given, none of them is taken.
std::vector<Property> StoreOwnProperties() {
  return {
      {Tag(0x3602, 0x0003), Le32Bytes(99), {}},                 // PidTagContentCount
      {Tag(0x360A, 0x000B), Bytes({1}), {}},                    // PidTagSubfolders
      {Tag(0x0E23, 0x0003), Le32Bytes(7), {}},                  // PidTagInternetArticleNumber
      {Tag(0x0FFF, 0x0102), Bytes({0, 0, 0, 0, 1, 2, 3}), {}},  // PidTagEntryId
      {Tag(0x67F2, 0x0003), Le32Bytes(0x8022), {}},             // PidTagLtpRowId
      {Tag(0x36D0, 0x0102), Bytes({0, 0, 0, 0, 4, 5, 6}), {}},  // PidTagIpmAppointmentEntryId
  };
}

std::optional<Property> Find(const std::vector<Property>& properties, std::uint16_t id) {
  const auto found = std::ranges::find_if(
      properties, [&](const Property& property) { return (property.tag >> 16) == id; });
  if (found == properties.end()) return std::nullopt;
  return *found;
}

// Named properties by their names: their ids differ from file to file.
std::optional<Property> FindNamed(const std::vector<Property>& properties,
                                  const PropertyName& name) {
  const auto found = std::ranges::find_if(
      properties, [&](const Property& property) { return property.name == name; });
  if (found == properties.end()) return std::nullopt;
  return *found;
}

void ExpectKept(const std::vector<Property>& properties, bool has_subfolders) {
  for (const Property& kept : KeptProperties()) {
    SCOPED_TRACE(testing::Message() << "property " << Hex(kept.tag));
    const auto found =
        kept.name ? FindNamed(properties, *kept.name) : Find(properties, kept.tag >> 16);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->tag & 0xFFFF, kept.tag & 0xFFFF);
    EXPECT_EQ(found->value, kept.value);
  }
  EXPECT_EQ(Find(properties, 0x3602)->value, Le32Bytes(0));  // the store's own count
  EXPECT_EQ(Find(properties, 0x360A)->value, Bytes({has_subfolders}));
  for (std::uint16_t id : {0x0E23, 0x0FFF, 0x67F2, 0x36D0})
    EXPECT_FALSE(Find(properties, id)) << id;
}

class FolderProperties : public testing::TestWithParam<Format> {
 protected:
  // A source folder holding every property of both lists, in a store whose
  // name-to-id map already holds another name: its ids differ from a new store's.
  std::vector<Property> SourceProperties() {
    const auto path = work_.path() / "source.pst";
    auto source = Store::Create(path, {});
    const Nid other = source->AddFolder(source->root_folder(), u"Other", u"IPF.Note");
    source->WriteFolderProperties(
        other, {{Tag(0x8000, 0x0003), Le32Bytes(1),
                 testing_support::StringName({std::byte{1}}, u"TakesTheFirstId")}});
    const Nid folder = source->AddFolder(source->root_folder(), u"Settings", u"IPF.Configuration");
    std::vector<Property> given = KeptProperties();
    for (Property& own : StoreOwnProperties()) given.push_back(std::move(own));
    source->WriteFolderProperties(folder, given);
    source.reset();
    return Store::Open(path)->ReadFolderProperties(folder);
  }

  testing_support::TempDir work_;
};

// Into a folder just added (held in memory) and into the store's top folder
// (written with the store): read back before the store closes and after.
TEST_P(FolderProperties, CopiedFolderKeepsItsOwnButNotTheStores) {
  const std::vector<Property> copied = SourceProperties();
  const auto path = work_.path() / "copy.pst";
  Nid added = 0, top = 0;
  {
    auto target = Store::Create(path, {GetParam(), Encryption::kHigh, u"Copy", u""});
    top = target->root_folder();
    added = target->AddFolder(top, u"Settings", u"IPF.Configuration");
    for (Nid folder : {added, top}) {
      target->WriteFolderProperties(folder, copied);
      ExpectKept(target->ReadFolderProperties(folder), folder == top);
    }
    EXPECT_EQ(target->ReadFolder(top).subfolder_count, target->Subfolders(top).size());
    EXPECT_EQ(target->folders_with_lost_characters(), 0u);
  }
  const auto reopened = Store::Open(path);
  for (Nid folder : {added, top}) ExpectKept(reopened->ReadFolderProperties(folder), folder == top);
  EXPECT_EQ(reopened->ReadFolder(added).name, u"Settings");
  for (const auto& problem : CheckFile(path)) ADD_FAILURE() << problem;
}

// A name, or a comment given after, that code page 1252 cannot hold: each
// folder counts once, and only in an ANSI file.
TEST_P(FolderProperties, TextAnAnsiFileCannotHoldIsCountedOncePerFolder) {
  const bool ansi = GetParam() == Format::kAnsi;
  auto store =
      Store::Create(work_.path() / "store.pst", {GetParam(), Encryption::kNone, u"S", u""});
  const Nid root = store->root_folder();
  const Property japanese_comment{Tag(0x3004, 0x001F), Utf16Bytes(u"ごみ箱"), {}};
  const Nid named = store->AddFolder(root, u"削除済みアイテム", u"IPF.Note");
  EXPECT_EQ(store->folders_with_lost_characters(), ansi ? 1u : 0u);
  store->WriteFolderProperties(named, {japanese_comment});
  EXPECT_EQ(store->folders_with_lost_characters(), ansi ? 1u : 0u);
  const Nid commented = store->AddFolder(root, u"Trash", u"IPF.Note");
  store->WriteFolderProperties(commented, {japanese_comment});
  store->WriteFolderProperties(root, {japanese_comment});  // written with the store
  EXPECT_EQ(store->folders_with_lost_characters(), ansi ? 3u : 0u);
  EXPECT_EQ(store->ReadFolder(named).name, ansi ? u"????????" : u"削除済みアイテム");
  EXPECT_EQ(Find(store->ReadFolderProperties(commented), 0x3004)->value,
            Utf16Bytes(ansi ? u"???" : u"ごみ箱"));
  EXPECT_EQ(store->messages_with_lost_characters(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, FolderProperties,
                         testing::Values(Format::kUnicode, Format::kAnsi), [](const auto& info) {
                           return info.param == Format::kUnicode ? "Unicode" : "Ansi";
                         });

}  // namespace
}  // namespace pst
