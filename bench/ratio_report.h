#pragma once

// What the copy and split benchmarks print: a measured command against cp of
// the same source, with the ratio it targets, and why a run was not measured.
// Header-only.

#include <filesystem>
#include <iostream>
#include <string>

#include "new_file_options.h"
#include "pst/messaging/messaging.h"
#include "pst/ndb/layout.h"
#include "timed_run.h"

namespace bench {

// A copy that keeps the source's format and encryption only moves bytes, so
// it should take at most 1.5 times cp; one that changes either re-encodes
// them, and should take at most 2 times.
inline std::string CopyTarget(const std::string& source, const NewFileOptions& new_files) {
  const auto store = pst::Store::Open(source);
  const bool same =
      store->format() == new_files.format && store->encryption() == new_files.encryption;
  return same ? "at most 1.5" : "at most 2";
}

// The lines every copy and split benchmark prints for a command measured
// against cp, after the source's size.
inline void PrintAgainstCp(const std::string& label, const Timed& run, const Timed& cp,
                           const std::string& target) {
  std::cout << label << " " << run.seconds << " s, cp " << cp.seconds << " s\n"
            << "ratio to cp " << run.seconds / cp.seconds << " (target " << target << ")\n"
            << "peak memory " << run.peak_megabytes << " MB (target below 100)\n";
}

// A new ANSI file holds at most kAnsiFileLimit bytes. A run whose largest new
// file, holding `largest_share` of the source, would be larger is not
// measured: prints why and returns true.
inline bool OverAnsiLimit(const std::string& source, const NewFileOptions& new_files,
                          double largest_share, const std::string& largest_file) {
  if (new_files.format != pst::Format::kAnsi) return false;
  const double bytes = largest_share * static_cast<double>(std::filesystem::file_size(source));
  if (bytes <= static_cast<double>(pst::ndb::kAnsiFileLimit)) return false;
  std::cout << "skipped: " << largest_file << " would hold about "
            << static_cast<long long>(bytes) / (1 << 20) << " MB, over the "
            << (pst::ndb::kAnsiFileLimit >> 20) << " MB an ANSI file can hold\n";
  return true;
}

}  // namespace bench
