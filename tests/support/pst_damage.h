#pragma once

// Damage done to PST files the engine wrote, as a campaign of damaged files
// does it: blind (byte flips, truncation, zeroed or duplicated pages) and
// aware of the structure (index entries pointing at each other, a folder
// listed below itself, a table row without its node, a node that is not the
// context its type needs, a damaged name-to-id map, values and columns of the
// wrong type, a header claiming terabytes).

#include <filesystem>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "pst/messaging/messaging.h"

namespace testing_support {

// Where a store made by MakeDamageSource keeps what the damage kinds aim at.
struct DamageSource {
  pst::Nid inbox = 0;              // holds the messages
  pst::Nid sub = 0;                // below the inbox
  pst::Nid other = 0;              // beside the inbox, empty
  std::vector<pst::Nid> messages;  // with recipients, attachments, an attached message
};

// A small store with every kind of thing a copy handles.
DamageSource MakeDamageSource(const std::filesystem::path& path, pst::Format format);

// One kind of damage, done in place.
struct DamageKind {
  const char* name;
  void (*apply)(const std::filesystem::path& file, const DamageSource& source,
                std::mt19937& random);
};

inline void PrintTo(const DamageKind& kind, std::ostream* out) { *out << kind.name; }

// The kinds below, each alone.
std::span<const DamageKind> DamageKinds();

// Reads what a copy reads (every folder below the top, every message with its
// recipients and attachments) and says whether the reader rejects any of it.
bool ReadingRejects(const std::filesystem::path& file);

// Runs the checker, the reader and pstcopy over a damaged file and says what
// went wrong: the checker missing what the reader rejects; a copy that fails
// its check or holds more than the source; a failed copy without its one line
// of error, or leaving a file behind. Empty when all is sound. Anything but a
// pst::Error escaping the checker or the reader escapes from here too.
// Requires: the file is alone in its folder.
std::vector<std::string> DamageFindings(const std::filesystem::path& file);

}  // namespace testing_support
