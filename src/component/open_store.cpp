/*
 * Turns an OpenRequest into a shared OpenStore, by opening the file at its path or creating a new
 * one, and caches folder names, classes and subfolder lists for that store. OpenOrCreateStore
 * checks the format number and looks at the path on disk, then calls OpenExisting or CreateNew.
 * Both pass the engine's store to Opened, and each turns a pst::Error into the file error for its
 * own action. Named keeps its entries until a failed write clears them; Subfolders drops its whole
 * cache whenever generation has moved since it was filled.
 */
#include "component/open_store.h"

#include <system_error>
#include <utility>

#include "component/ansi_code_page.h"
#include "component/store_component.h"
#include "contract/store_contract.h"

namespace component {
namespace {

namespace store_format = contract::PstStoreFormat;

// Builds the engine options for a file not yet on disk. Any format other than Ansi gives Unicode,
// and CreateNew is reached only with format 2 or 3.
pst::CreateOptions NewFileOptions(const OpenRequest& request) {
  pst::CreateOptions options;
  options.temporary_names = TemporaryNamesOfNewFiles();
  options.format =
      request.format == store_format::Ansi ? pst::Format::kAnsi : pst::Format::kUnicode;
  // A missing encryption number means compressible. Any other number, for example 5, throws before
  // the file is touched.
  switch (request.encryption.value_or(contract::kEncryptionCompressible)) {
    case contract::kEncryptionNone:
      options.encryption = pst::Encryption::kNone;
      break;
    case contract::kEncryptionCompressible:
      options.encryption = pst::Encryption::kCompressible;
      break;
    case contract::kEncryptionHigh:
      options.encryption = pst::Encryption::kHigh;
      break;
    default:
      throw Refusal(kStatusInvalidArgument,
                    u"The encryption number must be 0 (none), 1 (compressible) or 2 (high).");
  }
  // Without a display name, a new file takes its file name without extension:
  // "/home/u/archive.pst" gives "archive".
  options.display_name = request.display_name.value_or(request.path.stem().u16string());
  options.password = request.password.value_or(u"");
  options.code_page = UserAnsiCodePage();
  return options;
}

// The display name comes from the file itself, so for an existing file the requested display name
// has no effect here. The path's stem is used only when the file has no name.
StorePtr Opened(std::unique_ptr<pst::Store> store, const OpenRequest& request, bool writable) {
  auto opened = std::make_shared<OpenStore>();
  opened->display_name = store->display_name();
  if (opened->display_name.empty()) opened->display_name = request.path.stem().u16string();
  opened->store = std::move(store);
  opened->path = request.path;
  opened->writable = writable;
  return opened;
}

// Store::Open gets the same arguments whatever writable is; the flag only reaches the OpenStore,
// where Change checks it.
StorePtr OpenExisting(const OpenRequest& request, bool writable) {
  try {
    return Opened(
        pst::Store::Open(request.path, request.password.value_or(u""), UserAnsiCodePage()), request,
        writable);
  } catch (const pst::Error& error) {
    throw FileError(error, request.path, FileAction::kOpen);
  }
}

// The options are built outside the try, so only a failure in Store::Create is reported as a
// create failure.
StorePtr CreateNew(const OpenRequest& request) {
  const pst::CreateOptions options = NewFileOptions(request);
  try {
    return Opened(pst::Store::Create(request.path, options), request, true);
  } catch (const pst::Error& error) {
    throw FileError(error, request.path, FileAction::kCreate);
  }
}

}  // namespace

// The engine reads a folder's name and class on the first call for that node only. The returned
// reference lives in a node-based map, so it stays valid until a failed write clears the map.
// Looking up "Inbox" among 20 siblings twice reads each sibling once.
const OpenStore::NamedFolder& OpenStore::Named(pst::Nid folder) {
  auto found = named_folders_.find(folder);
  if (found == named_folders_.end()) {
    pst::FolderInfo info = store->ReadFolder(folder);
    found = named_folders_
                .emplace(folder, NamedFolder{std::move(info.name), std::move(info.container_class)})
                .first;
  }
  return found->second;
}

const std::vector<pst::Nid>& OpenStore::Subfolders(pst::Nid folder) {
  // Any write bumps generation, so the whole subfolder cache is dropped, not just the changed
  // folder's entry. Both counters start at 0, so the first call keeps the empty map.
  if (subfolders_generation_ != generation) {
    subfolders_.clear();
    subfolders_generation_ = generation;
  }
  auto found = subfolders_.find(folder);
  if (found == subfolders_.end())
    found = subfolders_.emplace(folder, store->Subfolders(folder)).first;
  return found->second;
}

StorePtr OpenOrCreateStore(const OpenRequest& request) {
  // A missing format means KeepSource. KeepSource and Ansi are the range ends, so 0 or 4 is
  // refused.
  const std::int64_t format = request.format.value_or(store_format::KeepSource);
  if (format < store_format::KeepSource || format > store_format::Ansi)
    throw Refusal(kStatusInvalidArgument,
                  u"The format number must be 1 (keep), 2 (Unicode) or 3 (ANSI).");
  std::error_code error;
  // Only "no such file" is taken as absence. Any other error reading the status, such as a folder
  // without read permission, is refused.
  const std::filesystem::file_status status = std::filesystem::status(request.path, error);
  if (error && error != std::errc::no_such_file_or_directory)
    throw Refusal(kStatusUnreadable,
                  u"The file " + Quoted(request.path) +
                      u" cannot be reached. Check that you may read its folder.");
  if (std::filesystem::is_directory(status))
    throw Refusal(kStatusUnreadable, u"The path " + Quoted(request.path) +
                                         u" is a folder, not a PST file. Choose a PST file.");
  // An existing file opens whatever the format says: format 2 or 3 makes it writable, and format 1
  // leaves it read-only.
  if (std::filesystem::exists(status))
    return OpenExisting(request, format != store_format::KeepSource);
  // A missing file with format 1 is refused. With 2 or 3 it is created.
  if (format == store_format::KeepSource)
    throw Refusal(kStatusFileMissing, u"The file " + Quoted(request.path) +
                                          u" does not exist. Check the path and try again.");
  return CreateNew(request);
}

}  // namespace component
