#pragma once

// A source PST written for a test: folders below the top of the tree, each
// holding mail with chosen subjects and times, so a test can place messages
// exactly on the edges of date ranges.

#include <filesystem>
#include <string>
#include <vector>

#include <QDateTime>

struct DatedMail {
  std::string subject;
  QDateTime delivered = {};  // the primary date; invalid: the message has none
  QDateTime submitted = {};  // the fallback date; invalid: none
};

struct DatedFolder {
  std::u16string name;
  std::vector<DatedMail> mail;
};

void WriteDatedSource(const std::filesystem::path& path, const std::vector<DatedFolder>& folders);
