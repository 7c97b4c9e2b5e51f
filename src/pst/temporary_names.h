#pragma once

// Told of the hidden name a new file has while it is written, where the file
// system cannot make a file with no name (see ndb/file_naming.h), and of when
// that name is gone: a program may then remove such names should a signal
// end it. The engine keeps no list of its own.

#include <filesystem>

namespace pst {

class TemporaryNames {
 public:
  virtual ~TemporaryNames() = default;
  virtual void Add(const std::filesystem::path& name) = 0;
  virtual void Remove(const std::filesystem::path& name) = 0;
};

}  // namespace pst
