#pragma once

// A write a new file refused because it takes no more: its disk is full, or
// it has reached the largest size its format allows. Trying the write again
// cannot help, and nothing more can go into that file.

#include <exception>

#include "com/status.h"

enum class WriteRefusal { kNone, kDiskFull, kFileFull };

// kNone for any other status (or none).
WriteRefusal WriteRefusalOf(com::Status status);

// Why a call that raises (RdoSession::OpenPstStore, RdoFolder::Delete) was
// refused, when it was for want of room; kNone for any other failure.
WriteRefusal WriteRefusalOf(const std::exception& error);
