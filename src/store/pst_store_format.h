#pragma once

// Format number handed to the store component when a store is opened or made.

#include "contract/store_contract.h"

namespace PstStoreFormat = contract::PstStoreFormat;
