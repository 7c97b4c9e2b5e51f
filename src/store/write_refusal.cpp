/*
 * Maps a failure's status to the reason a write was refused for want of room, so a refused write
 * is not tried again.
 */
#include "store/write_refusal.h"

#include "com/dispatch_error.h"
#include "contract/store_contract.h"
#include "store/rdo_dispatch_exception.h"

WriteRefusal WriteRefusalOf(com::Status status) {
  if (status == contract::kStatusDiskFull) return WriteRefusal::kDiskFull;
  if (status == contract::kStatusFileTooLarge) return WriteRefusal::kFileFull;
  return WriteRefusal::kNone;
}

WriteRefusal WriteRefusalOf(const std::exception& error) {
  // RdoDispatchException is tested first; an exception of neither type gives kNone.
  if (const auto* refusal = dynamic_cast<const RdoDispatchException*>(&error))
    return WriteRefusalOf(refusal->m_scError);
  if (const auto* refusal = dynamic_cast<const com::DispatchError*>(&error))
    return WriteRefusalOf(refusal->status());
  return WriteRefusal::kNone;
}
