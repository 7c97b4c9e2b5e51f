#include "store/write_refusal.h"

#include "contract/store_contract.h"

WriteRefusal WriteRefusalOf(com::Status status) {
  if (status == contract::kStatusDiskFull) return WriteRefusal::kDiskFull;
  if (status == contract::kStatusFileTooLarge) return WriteRefusal::kFileFull;
  return WriteRefusal::kNone;
}
