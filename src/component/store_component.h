#pragma once

// The store component: session, stores, store, profiles, folder, folders, items
// and message objects, answering the store contract's dispatch identifiers,
// call kinds and argument lists on top of the PST engine (pst/messaging).
//
// What the component decides:
// - Format numbers (contract::PstStoreFormat): KeepSource keeps the existing
//   file (it must exist), Unicode and Ansi make a new file of that kind. An
//   existing file is always opened as it is. Encryption numbers as the contract's.
// - contract::kStatusPstPasswordNeeded: the file has a password and none or a
//   wrong one was given. Every other failure has a status of its own (component_errors.h) and
//   a description a person understands, naming the file: missing, unreadable,
//   damaged or not a PST file, cannot be created.
// - The root folder is the top of the store's visible folder tree. Its path is
//   two backslashes and the store's display name; each level below adds a
//   backslash and the folder's name. Looking a subfolder up by name ignores
//   letter case, as the mail client does, and answers nothing (a null object)
//   when there is none.
// - A message's primary date is its delivery (received) time, its fallback
//   date its submit time or else its creation time, both as local-time OLE
//   dates (0 when the message has none). Copied flag 1 is the sent state,
//   copied flag 2 the read state. The size is the message size property.
// - A folder's default message class is its folder class with "IPF." read as
//   "IPM." ("IPM.Note" when it has none); a folder added without a class is a
//   mail folder ("IPF.Note").
// - Mail profiles live in a small text file (profile_file.h) under the user's
//   XDG config folder; PSTSPLIT_PROFILES_FILE overrides its path. Adding a PST
//   file to a profile records its path and display name, never a password (the
//   "remember password" argument is accepted and ignored).
// - The version text is the component's own version (kComponentVersion).
// - A file opened with KeepSource is only ever read: the engine opens it
//   read-only and every writing call on it is refused. A session that opened
//   or created a file with Unicode or Ansi may write it until Logoff.
// - The engine commits writes in batches, so one-at-a-time saves stay linear
//   in a folder's size. Logoff, opening another file, deleting a folder and
//   adding the session's own file to a profile first complete it on disk; a
//   process killed mid-job leaves the file as its last commit left it.

#include <string_view>

#include "pst/temporary_names.h"

namespace component {

inline constexpr std::u16string_view kComponentVersion = u"1.0";

// Registers the session class under contract::kSessionProgId. main() and tests
// call it once before any thread creates a session. New files tell
// `temporary_names`, if given, of a hidden name they have while written (see
// pst::TemporaryNames); it must outlive every session.
void RegisterStoreComponent(pst::TemporaryNames* temporary_names = nullptr);

// What RegisterStoreComponent was given, for the files sessions create.
pst::TemporaryNames* TemporaryNamesOfNewFiles();

}  // namespace component
