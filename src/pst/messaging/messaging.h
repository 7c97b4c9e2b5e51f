#pragma once

// The PST engine's public face: open or create a PST file, walk its folders and
// messages, and copy messages from one file into another.
//
// A Store is used by one thread at a time; give each thread its own.
// Every failure is a pst::Error (pst/error.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pst/error.h"
#include "pst/format.h"
#include "pst/ndb/prefetched_blocks.h"
#include "pst/temporary_names.h"

namespace pst {

namespace ndb {
class DataTree;
}

using Nid = std::uint32_t;

// FILETIME: 100-nanosecond ticks since 1 January 1601, UTC.
using FileTime = std::int64_t;

// The Windows code page of a store's 8-bit text that names none of its own:
// an ANSI file's folder names, and messages without a code page. Files do not
// record it; the caller says which (Windows uses the user's ANSI code page).
constexpr std::uint32_t kDefaultCodePage = 1252;

// Whether 8-bit text in this Windows code page is converted; others are read
// and written as kDefaultCodePage.
bool IsSupportedCodePage(std::uint32_t code_page);

class Store;

// How a file made by Store::Create reaches its path. Either way it is built
// with no name (or a hidden one in the same folder), so a store half made
// never stands under the path, and a source is never replaced.
enum class Completion {
  // Publish, or closing the store, gives it its name with whatever was
  // committed (a stopped job keeps what it made), but never over a file that
  // is there: Create refuses a path that exists.
  kKeepPartial,
  // Only Publish gives it its name, replacing a regular file at the path
  // (the new file takes its mode and owner), or the file a symbolic link
  // there names; anything else there is refused. Closed before that (a
  // failed copy), the file is removed.
  kAllOrNothing,
};

struct CreateOptions {
  Format format = Format::kUnicode;
  Encryption encryption = Encryption::kCompressible;
  std::u16string display_name;
  std::u16string password;  // empty: the new store gets none
  std::uint32_t code_page = kDefaultCodePage;
  Completion completion = Completion::kKeepPartial;
  // The stores the new one is filled from: its path may name none of their
  // files, by any name. Requires: they outlive the new store.
  std::vector<const Store*> sources = {};
  // Told of a hidden name the file has while it is written, if given; it
  // must outlive the new store.
  TemporaryNames* temporary_names = nullptr;
};

struct FolderInfo {
  Nid nid = 0;
  std::u16string name;             // PidTagDisplayName
  std::u16string container_class;  // PidTagContainerClass, such as u"IPF.Note"; may be empty
  std::uint32_t item_count = 0;    // messages in the folder itself
  std::uint32_t subfolder_count = 0;
};

// What listing, filtering and progress need, read without the whole message.
struct MessageInfo {
  Nid nid = 0;
  std::u16string message_class;  // such as u"IPM.Note"
  std::u16string subject;
  std::u16string sender_name;
  std::u16string sender_email;            // SMTP address when the message has one
  std::optional<FileTime> delivery_time;  // PidTagMessageDeliveryTime
  std::optional<FileTime> submit_time;    // PidTagClientSubmitTime
  std::optional<FileTime> creation_time;  // PidTagCreationTime
  std::uint32_t size = 0;                 // PidTagMessageSize
  std::uint32_t flags = 0;                // PidTagMessageFlags (read 0x1, unsent 0x8)
};

// Changes applied to a message as it is written.
struct MessageEdits {
  std::optional<std::u16string> message_class;
  std::optional<bool> read;  // sets or clears the read flag
  std::optional<bool> sent;  // clears or sets the unsent flag
};

// A named property's name ([MS-PST] 2.4.7): a property set and a number or a string.
struct PropertyName {
  std::array<std::byte, 16> guid{};
  std::optional<std::uint32_t> number;  // set for a numeric name
  std::u16string text;                  // a string name when number is unset
  auto operator<=>(const PropertyName&) const = default;
};

// Blocks of a value read ahead for its copy (see Property::stored). They
// move with the value; a copy of it comes without them, its blocks read again
// where it is written.
struct PrefetchedValue {
  PrefetchedValue() = default;
  PrefetchedValue(const PrefetchedValue&) {}
  PrefetchedValue& operator=(const PrefetchedValue&) {
    blocks = {};
    return *this;
  }
  PrefetchedValue(PrefetchedValue&&) = default;
  PrefetchedValue& operator=(PrefetchedValue&&) = default;
  ndb::PrefetchedBlocks blocks;
};

// One property as stored: its tag (id << 16 | type) and its value's bytes in the
// stored encoding (pst/ltp/ltp.h, PropertyValue). Named properties carry their
// name, since their ids differ from file to file.
struct Property {
  std::uint32_t tag = 0;
  std::vector<std::byte> value;
  std::optional<PropertyName> name;
  // Set, with value left empty, only by a store's own read for a copy: a
  // large binary or string value as its source file's data tree, which a
  // copy into a file that takes its blocks as they are stored copies unread,
  // and another copy decodes as it writes it.
  std::shared_ptr<const ndb::DataTree> stored = nullptr;
  PrefetchedValue prefetched = {};
};

struct MessageContent;

struct AttachmentContent {
  std::vector<Property> properties;
  std::unique_ptr<MessageContent> embedded;  // an attached message, at any depth
  // Any other attached object (an OLE object's storage), its bytes as stored.
  std::vector<std::byte> object_bytes;
  // Or, read for a copy (see Property::stored), the data tree holding them.
  std::shared_ptr<const ndb::DataTree> object_stored = nullptr;
  PrefetchedValue object_prefetched = {};
};

// All of a message: its properties, recipient rows and attachments.
struct MessageContent {
  std::vector<Property> properties;
  std::vector<std::vector<Property>> recipients;
  std::vector<AttachmentContent> attachments;
  // The code page of its 8-bit strings when its properties name none: ReadMessage
  // gives its store's (or, for an attached message, its parent's); unset, the
  // store it is written to applies.
  std::optional<std::uint32_t> code_page;
  // The columns of the recipient and attachment tables it was read from (tag
  // and name, no value): a copy's tables get them too, so a reader listing
  // from them sees as much as in the source.
  std::vector<Property> recipient_columns;
  std::vector<Property> attachment_columns;
};

class Store {
 public:
  // Opens an existing file read-only. A store with a password needs it.
  // Throws kWrongPassword when the password is missing or wrong.
  static std::unique_ptr<Store> Open(const std::filesystem::path& path,
                                     std::u16string_view password = {},
                                     std::uint32_t code_page = kDefaultCodePage);
  // Creates a new file holding every node and table an empty store needs,
  // and opens it for writing; it reaches the path as options.completion says.
  // Refused before anything is written when the path names a source's file,
  // or exists and may not be replaced.
  static std::unique_ptr<Store> Create(const std::filesystem::path& path,
                                       const CreateOptions& options);

  virtual ~Store();

  virtual Format format() const = 0;
  virtual Encryption encryption() const = 0;
  virtual std::u16string display_name() const = 0;
  virtual bool has_password() const = 0;
  // Whether `path` names this store's file, by any name (a hard or symbolic
  // link, another spelling).
  virtual bool IsFile(const std::filesystem::path& path) const = 0;

  // The top of the visible folder tree (the IPM subtree).
  virtual Nid root_folder() const = 0;

  virtual FolderInfo ReadFolder(Nid folder) const = 0;
  virtual std::vector<Nid> Subfolders(Nid folder) const = 0;  // hierarchy table order
  virtual std::vector<Nid> Messages(Nid folder) const = 0;    // contents table order
  // How many Messages would list, read without reading the rows.
  virtual std::size_t MessageCount(Nid folder) const = 0;
  // The folder's hidden messages (views, rules, settings), in associated
  // contents table order; ReadMessage reads them like any message.
  virtual std::vector<Nid> AssociatedMessages(Nid folder) const = 0;
  // The folder's own properties, named ones with their names; 8-bit text
  // comes as Unicode, read in the store's code page (a folder, unlike a
  // message, names no code page of its own).
  virtual std::vector<Property> ReadFolderProperties(Nid folder) const = 0;
  virtual MessageInfo ReadMessageInfo(Nid message) const = 0;
  virtual MessageContent ReadMessage(Nid message) const = 0;

  // Writing. The first write to a file opened by Open reopens it for writing;
  // a file only read is never written to. Writes are committed in batches
  // (after some megabytes or half a second of work, at Flush and when the store
  // is closed): the file on disk is always consistent, and a process killed
  // mid-job loses at most the writes since the last commit. Reads through this
  // Store see every write at once. A write that throws discards everything
  // since the last commit, and its error says so.
  virtual Nid AddFolder(Nid parent, std::u16string_view name,
                        std::u16string_view container_class) = 0;
  // Gives the folder these properties, named ones by their names (as another
  // store's ReadFolderProperties gives them: a folder is copied so), but for
  // what this store keeps itself: ids, counts, the subfolder flag (see
  // folder_writer.cpp). Text goes in this file's string type.
  virtual void WriteFolderProperties(Nid folder, std::vector<Property> properties) = 0;
  // Requires: the folder has no messages and no subfolders; throws otherwise.
  // Its tables and associated messages go with it.
  virtual void DeleteFolder(Nid folder) = 0;
  // Copies all of a message from another store (properties with named
  // properties remapped, recipients, attachments, embedded messages) into a
  // folder of this one, applying the edits; returns the new message. A message
  // from AssociatedMessages becomes an associated message of the folder.
  virtual Nid CopyMessage(const Store& source, Nid message, Nid target_folder,
                          const MessageEdits& edits = {}) = 0;
  // Copies several messages into one folder as CopyMessage does. Like single
  // copies into the same folder, they share the writing of the folder's contents
  // table, which large folders need.
  virtual std::vector<Nid> CopyMessages(const Store& source, std::span<const Nid> messages,
                                        Nid target_folder, const MessageEdits& edits = {}) = 0;
  // Properties left out of the messages and folders written so far because their bytes
  // do not fit their type (a damaged source): copied, they would fail the check.
  virtual std::uint64_t properties_left_out() const = 0;
  // A new message holding only what the edits give.
  virtual Nid AddMessage(Nid target_folder, const MessageEdits& edits) = 0;
  // New messages holding all of each content (named properties by their names).
  virtual std::vector<Nid> WriteMessages(Nid target_folder,
                                         std::vector<MessageContent> contents) = 0;
  // New hidden messages of the folder (views, rules, settings), as
  // AssociatedMessages lists them.
  virtual std::vector<Nid> WriteAssociatedMessages(Nid target_folder,
                                                   std::vector<MessageContent> contents) = 0;
  // Commits every write so far: the file on disk is then complete, for another
  // reader or after a kill. A new file stands under its path only once
  // published (see Completion).
  virtual void Flush() = 0;

  // Messages written so far in which a character became '?': text moved into
  // 8-bit strings (an ANSI file's table columns) that neither the message's
  // code page nor the store's could hold. 8-bit text copied as it is never counts.
  virtual std::uint64_t messages_with_lost_characters() const = 0;
  // The same for folders: a name, or other text WriteFolderProperties gave,
  // that an ANSI file's code page could not hold. A folder counts once for
  // AddFolder and a WriteFolderProperties that follows it.
  virtual std::uint64_t folders_with_lost_characters() const = 0;
  // Flushes, waits until the disk holds the file and, for a new file, gives it
  // its path (once; writing may go on there). Throws kIo, naming where the
  // file stays, when the path cannot be taken.
  virtual void Publish() = 0;
};

// Checks a whole file: the node database and every heap and table (see the NDB
// and LTP checks), the nodes every store needs, and each folder's item count
// against its contents table. One line per problem; empty when the file is sound.
// Needs no password: it reads structure, not content. Throws when the file
// cannot be opened at all (not a PST, a damaged header).
std::vector<std::string> CheckFile(const std::filesystem::path& path);

}  // namespace pst
