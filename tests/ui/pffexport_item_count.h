#pragma once

#include <filesystem>
#include <optional>

// The number of items pffexport finds in the folders of a PST file (embedded messages not
// counted); nothing when pffexport cannot read the file.
std::optional<int> PffexportItemCount(const std::filesystem::path& pst);
