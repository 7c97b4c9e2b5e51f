#pragma once

// PST files the engine writes for tests that need mail from chosen senders:
// folders right below the top of the folder tree, each holding plain messages
// with a sender name, a sender address and a subject.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct TestMail {
  std::string sender_name;     // empty: the message has none
  std::string sender_address;  // empty: the message has none; else an SMTP address
  std::string subject;
};

struct TestMailFolder {
  std::string name;
  std::vector<TestMail> mails;
};

// The display name of every store WriteMailStore writes.
inline constexpr char kTestMailStoreName[] = "Senders";

// Writes a new Unicode PST file at `path` holding `folders`, in order.
void WriteMailStore(const std::filesystem::path& path, const std::vector<TestMailFolder>& folders);

// A folder's full path as the store component gives it: \\Senders\<name>.
std::string TestMailFolderPath(const std::string& name);

}  // namespace testing_support
