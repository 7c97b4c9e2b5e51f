#pragma once

#include <cstdint>

#include "com/dispatch_ptr.h"
#include "com/variant.h"
#include "store/rdo_wrapper.h"

// The subfolders of a folder, numbered from 1.
class RdoFolders : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  // By 1-based position (VT_UI4) or by name (text). A name that is not there
  // gives the empty result, neither retried nor logged: the tree copy asks
  // for every folder before it makes it.
  com::DispatchPtr GetItem(const com::Variant& index) const;
  std::int32_t GetCount() const;
  // A new subfolder; the folder class is text such as "IPF.Note", or missing.
  com::DispatchPtr Add(const QString& name, const com::Variant& folder_class) const;
};
