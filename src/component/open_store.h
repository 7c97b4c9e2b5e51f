#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/dispatch_error.h"
#include "component/component_errors.h"
#include "pst/messaging/messaging.h"

namespace component {

// One PST file a session has open, shared by the objects reached through it
// (they keep it open while they live).
struct OpenStore {
  std::unique_ptr<pst::Store> store;
  std::filesystem::path path;
  std::u16string display_name;
  bool writable = false;         // false for a file opened to be read (format 1)
  std::uint64_t generation = 0;  // bumped by every write; cached listings compare it

  // The folder's name and container class, read once: lookups by name and
  // path ask for every sibling's name again and again, a split copies the
  // folder tree (classes too) into each new file, and reading one reads two nodes.
  const std::u16string& FolderName(pst::Nid folder) { return Named(folder).name; }
  const std::u16string& FolderClass(pst::Nid folder) { return Named(folder).container_class; }
  // The folder's subfolders, read once until the next write: a split gives
  // each new file the source's whole folder tree, listing every folder again.
  const std::vector<pst::Nid>& Subfolders(pst::Nid folder);

  // Commits what the engine holds back (it commits in batches), so that the
  // file on disk is complete.
  void Flush() {
    if (writable)
      Change([](pst::Store& engine) {
        engine.Flush();
        return pst::Nid{0};
      });
  }

  // Flushes and, for a new file (made under a temporary name), gives it its
  // path: for Logoff, another reader, a profile.
  void Publish() {
    if (writable)
      Change([](pst::Store& engine) {
        engine.Publish();
        return pst::Nid{0};
      });
  }

  // Runs one write on the engine. Refused on a file opened for reading only;
  // an engine failure becomes the dispatch error naming the file.
  template <typename Write>
  pst::Nid Change(Write write) {
    if (!writable)
      throw Refusal(kStatusAccessDenied, u"The file " + Quoted(path) +
                                             u" was opened for reading only and is not changed.");
    try {
      const pst::Nid result = write(*store);
      ++generation;
      return result;
    } catch (const pst::Error& error) {
      Discarded();
      throw FileError(error, path, FileAction::kWrite);
    } catch (...) {
      Discarded();
      throw;
    }
  }

 private:
  // A failed write takes back everything since the last commit, node ids
  // included: a later folder may get the id of one that is gone.
  void Discarded() {
    ++generation;
    named_folders_.clear();
  }

  struct NamedFolder {
    std::u16string name;
    std::u16string container_class;
  };
  const NamedFolder& Named(pst::Nid folder);

  // A folder keeps its name and class while the file is open: nothing changes them.
  std::unordered_map<pst::Nid, NamedFolder> named_folders_;
  std::unordered_map<pst::Nid, std::vector<pst::Nid>> subfolders_;
  std::uint64_t subfolders_generation_ = 0;  // the generation they were read in
};

using StorePtr = std::shared_ptr<OpenStore>;

// What OpenPstStore and AddPstStore ask for, as the caller gave it.
struct OpenRequest {
  std::filesystem::path path;
  std::optional<std::int64_t> format;  // 1 keep, 2 Unicode, 3 ANSI; missing = 1
  std::optional<std::u16string> display_name;
  std::optional<std::u16string> password;
  std::optional<std::int64_t> encryption;  // 0 none, 1 compressible, 2 high; missing = 1
};

// Opens the existing file at the path (as it is, whatever the format asks), or
// creates it with format 2 or 3. Raises the dispatch error of the failure.
StorePtr OpenOrCreateStore(const OpenRequest& request);

}  // namespace component
