#pragma once

#include <cstdint>
#include <source_location>

#include "com/variant.h"
#include "store/rdo_wrapper.h"

// One item: mail, contact, appointment, task, note or journal entry. Dates are
// OLE automation dates (days since 30 December 1899, local time).
class RdoMessage : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  QString GetSubject() const;
  double GetFallbackDate() const;
  QString GetMessageClass() const;
  double GetPrimaryDate() const;
  QString GetSenderEmailAddress() const;
  QString GetSenderName() const;
  bool GetCopiedFlag1() const;
  void SetCopiedFlag1(bool value) const;
  // In bytes; read it as unsigned when adding it up.
  std::int32_t GetSize() const;
  bool GetCopiedFlag2() const;
  void SetCopiedFlag2(bool value) const;
  // Copies this item's content onto a new item (a VT_DISPATCH variant).
  void CopyTo(const com::Variant& target) const;
  // Writes a new item. True when characters of its text became '?' because the
  // file's 8-bit code page cannot hold them (a Unicode item saved into an ANSI file).
  bool Save() const;

 private:
  void SetBool(com::DispId id, bool value,
               std::source_location caller = std::source_location::current()) const;
};
