#pragma once

#include <filesystem>
#include <optional>

// The number of items pffexport finds in the visible folder tree of a PST file (the tree the
// store component's root folder heads): embedded messages not counted, items pffexport skips
// for their kind counted. Nothing when pffexport cannot read the file.
std::optional<int> PffexportItemCount(const std::filesystem::path& pst);
