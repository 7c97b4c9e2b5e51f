#pragma once

// Adding new PST files to a mail profile: one profile logon through which any
// number of files are added.

#include <QString>

#include "engines/output_naming.h"
#include "engines/store_session.h"

namespace engines {

struct JobOptions;

class ProfileAttacher {
 public:
  // Logs on to the options' profile; nothing is attached when there is none or
  // the store component cannot be created. Raises when the logon fails.
  explicit ProfileAttacher(const JobOptions& options);

  // Adds the new file `name` with the options' password and format. A file that
  // does not exist (its folder could not be made) is left out. Raises when the
  // component refuses.
  void AddPstToProfile(const NewPstName& name);

 private:
  const JobOptions& options_;
  StoreSession session_;
  bool logged_on_ = false;
};

// One new file through a logon of its own.
void AttachToProfile(const JobOptions& options, const NewPstName& name);

}  // namespace engines
