#pragma once

// The folder tree of a new file: created with the source's tree, and the
// folders a job left empty removed at its end.

#include <QString>

#include "engines/job_options.h"
#include "engines/output_naming.h"

class RdoFolder;

namespace engines {

class JobPage;
class StoreSession;

// Copies the subfolders of `source` below `target`, level by level, until the
// page stops running. A failed call ends that level quietly.
void CopyFolderTree(const JobPage& page, RdoFolder& source, RdoFolder& target);

// Creates the new file `name` in the output session, with the options' password,
// format and encryption, and copies the source's folder tree into it. Raises
// when the file cannot be created.
void CreateFileWithTree(const JobPage& page, const StoreSession& source, StoreSession& output,
                        const NewPstName& name, const JobOptions& options);

// Deletes every folder below and including `folder` that holds neither items
// nor subfolders. A refused deletion leaves the folder.
void RemoveEmptyFolders(RdoFolder folder);

}  // namespace engines
