#pragma once

// The named fixture stores the suites share: each shows one thing a reader
// must handle (a format, an encryption, a password, many recipients, inline
// attachments, attached messages, contacts and lists, named properties...).
// Tests that run over every kind of store take FixtureNames().

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/fixture_stores.h"

namespace testing_support {

// The description of a named fixture; throws std::invalid_argument for an unknown name.
FixtureStore DescribeFixture(std::string_view name);

// Every named fixture, in a fixed order.
const std::vector<std::string>& FixtureNames();

// The fixture's file, written on first use into a folder of this test program
// that is removed when it ends. Tests only read it; copy it to write.
std::filesystem::path FixturePath(std::string_view name);

// Writes the fixture afresh at path (for tests that change their source).
std::filesystem::path WriteFixture(std::string_view name, const std::filesystem::path& path);

// A Unicode store whose header fails its partial CRC (one reserved byte changed),
// as a damaged file would; every reader must refuse it.
std::filesystem::path WriteDamagedHeaderFixture(const std::filesystem::path& path);

// The mailbox fixture: Inbox 6 messages (and an empty subfolder SubInbox),
// Sent Items 5, Contacts 1 contact, Calendar 1 appointment; every one from
// "Saqib Razzaq" <saqib.razzaq@xp.local>, delivered on 21 June 2011 between
// 23:46:39 and 23:54:43 UTC: Inbox 23:46:39, 23:47:01, 23:47:23, 23:48:10, 23:49:22, 23:51:07; Sent
// Items 23:47:00 twice, 23:48:00, 23:49:00, 23:51:00; Contacts 23:53:13; Calendar 23:54:43. Its
// messages carry about 600 KB of attachments: by value, inline and attached messages.
// Inbox also holds two hidden messages (a view and a setting), Calendar one.
inline constexpr char kMailbox[] = "mailbox";

}  // namespace testing_support
