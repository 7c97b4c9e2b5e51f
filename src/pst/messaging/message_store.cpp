/*
 * Reads the message store's properties and makes EntryIDs. ReadStoreProperties takes each special
 * folder's NID from the last four bytes of its stored EntryID, MakeEntryId lays one out from a
 * record key and a NID, and PasswordCrc gives the CRC that the stored PidTagPstPassword is
 * compared with.
 */
#include "pst/messaging/message_store.h"

#include <cstring>

#include "pst/ltp/text_encoding.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/property_tags.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {
namespace {

// Flags, provider UID and NID: 24 bytes.
constexpr std::size_t kEntryIdSize = 4 + 16 + 4;

Nid EntryIdNid(const ltp::PropertyContext& store, std::uint16_t id, Nid fallback) {
  auto value = store.Get(id);
  // A missing EntryID or one of any other size gives the fallback NID.
  if (!value || value->bytes().size() != kEntryIdSize) return fallback;
  Nid nid = 0;
  // Little-endian NID at offset 20: bytes 01 02 00 00 give 0x201.
  for (int i = 3; i >= 0; --i) nid = (nid << 8) | std::to_integer<Nid>(value->bytes()[20 + i]);
  return nid;
}

}  // namespace

StoreProperties ReadStoreProperties(const ltp::PropertyContext& store, std::uint32_t code_page) {
  StoreProperties properties;
  if (auto name = store.Get(id::kDisplayName)) properties.display_name = name->AsString(code_page);
  // The record key is taken only at exactly 16 bytes; otherwise it stays all zero.
  if (auto key = store.Get(id::kRecordKey); key && key->bytes().size() == 16)
    std::memcpy(properties.record_key.data(), key->bytes().data(), 16);
  properties.ipm_subtree = EntryIdNid(store, id::kIpmSubtreeEntryId, kIpmSubtreeNid);
  properties.deleted_items = EntryIdNid(store, id::kIpmWastebasketEntryId, kDeletedItemsNid);
  properties.search_root = EntryIdNid(store, id::kFinderEntryId, kSearchRootNid);
  // The Int32 value is reinterpreted unsigned, keeping its bits.
  if (auto crc = store.Get(id::kPstPassword))
    properties.password_crc = static_cast<std::uint32_t>(crc->AsInt32());
  return properties;
}

std::uint32_t PasswordCrc(std::u16string_view password, std::uint32_t code_page) {
  return ndb::ComputeCrc(ltp::EncodeCodePage(password, code_page).bytes);
}

std::vector<std::byte> MakeEntryId(const RecordKey& record_key, Nid nid) {
  // Four zero flag bytes first.
  std::vector<std::byte> entry_id(4, std::byte{0});
  entry_id.insert(entry_id.end(), record_key.begin(), record_key.end());
  // NID appended little-endian, matching EntryIdNid.
  for (int i = 0; i < 4; ++i) entry_id.push_back(static_cast<std::byte>(nid >> (8 * i)));
  return entry_id;
}

}  // namespace pst::messaging
