/*
 * Exercises the profile file. ReadProfiles and WriteProfiles round-trip a Profiles value: a
 * default name plus named profiles, each with stores made of a path and a display name.
 * ProfilesFilePath picks where that file lives from the environment. The tests cover a missing
 * file, escaping of special characters, the order of sync and rename steps in a write, and
 * hand-edited files with CRLF endings and unknown lines. They also cover case-insensitive lookup
 * by name and a failed write raised as a com::DispatchError that names the path.
 */
#include "component/profile_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "com/dispatch_error.h"
#include "support/sync_log.h"
#include "support/test_paths.h"

namespace {

using component::Profiles;

// A missing file reads as empty instead of failing. DefaultName then yields an empty string, since
// there is no profile to fall back on.
TEST(ProfileFile, MissingFileHasNoProfiles) {
  testing_support::TempDir dir;
  const Profiles profiles = component::ReadProfiles(dir.path() / "none");
  EXPECT_TRUE(profiles.profiles.empty());
  EXPECT_EQ(profiles.DefaultName(), u"");
}

TEST(ProfileFile, WritesAndReadsBackNamesPathsAndDisplayNames) {
  testing_support::TempDir dir;
  // The sub folder does not exist yet, so the write must create the parent folders itself.
  const auto file = dir.path() / "sub" / "profiles";
  Profiles written;
  written.default_name = u"Outlook";
  written.profiles.push_back({u"Outlook", {{u"/mail/a.pst", u"ARCHIVE 2020"}}});
  // Characters the format escapes, and text beyond ASCII.
  written.profiles.push_back({u"Tab\there \\ [x]", {{u"/m\u00e4il/b\nc.pst", u"B\tC"}}});
  component::WriteProfiles(file, written);

  const Profiles read = component::ReadProfiles(file);
  EXPECT_EQ(read.default_name, u"Outlook");
  ASSERT_EQ(read.profiles.size(), 2u);
  EXPECT_EQ(read.profiles[1].name, u"Tab\there \\ [x]");
  ASSERT_EQ(read.profiles[1].stores.size(), 1u);
  EXPECT_EQ(read.profiles[1].stores[0].path, u"/m\u00e4il/b\nc.pst");
  EXPECT_EQ(read.profiles[1].stores[0].display_name, u"B\tC");
  EXPECT_EQ(read.profiles[0].stores[0].display_name, u"ARCHIVE 2020");
}

// A crash right after the rename must not leave an empty or partial file
// under the name: the new text reaches the disk first, then the rename.
TEST(ProfileFile, TheNewTextIsSyncedBeforeItTakesTheNameAndTheNameAfter) {
  // The log collects the sync and rename steps the write performs. The final sync of the folder
  // makes the rename itself durable.
  testing_support::TempDir dir;
  const auto file = dir.path() / "profiles";
  const std::string temporary = file.string() + ".new";
  const testing_support::SyncLog log;
  component::WriteProfiles(file, Profiles{u"Outlook", {{u"Outlook", {}}}});
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"sync " + temporary,
                                                     "rename " + temporary + " " + file.string(),
                                                     "sync " + dir.path().string()}));
  EXPECT_EQ(component::ReadProfiles(file).DefaultName(), u"Outlook");
}

TEST(ProfileFile, ReadsAHandWrittenFileAndSkipsLinesItDoesNotKnow) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "profiles";
  // Lines end in both CRLF and LF. The nonsense line and the store line without a tab are skipped,
  // which leaves Work with one store and Home with none.
  std::ofstream(file) << "# mine\r\n[Work]\r\nstore=/a.pst\tA\r\nnonsense\nstore=no tab\n[Home]\n";
  Profiles read = component::ReadProfiles(file);
  ASSERT_EQ(read.profiles.size(), 2u);
  EXPECT_EQ(read.profiles[0].stores.size(), 1u);
  EXPECT_EQ(read.DefaultName(), u"Work");  // no default line: the first profile
  // Find matches names regardless of case, returning the stored spelling, and returns null for a
  // name no profile has.
  ASSERT_NE(read.Find(u"HOME"), nullptr);
  EXPECT_EQ(read.Find(u"HOME")->name, u"Home");
  EXPECT_EQ(read.Find(u"Away"), nullptr);
}

TEST(ProfileFile, UnwritablePlaceRaisesADispatchErrorNamingTheFile) {
  testing_support::TempDir dir;
  // A regular file named plain stands where a folder is needed, so creating plain/profiles beneath
  // it has to fail.
  std::ofstream(dir.path() / "plain") << "a file, not a folder";
  try {
    component::WriteProfiles(dir.path() / "plain" / "profiles", Profiles{});
    FAIL() << "no error";
  } catch (const com::DispatchError& error) {
    // The error message must name the target, so the check searches what() for the trailing part
    // of its path.
    EXPECT_NE(std::string(error.what()).find("plain/profiles"), std::string::npos);
  }
}

// One row per environment. The override wins over both other variables, then an absolute
// XDG_CONFIG_HOME, then HOME followed by .config.
struct PathCase {
  const char* name;
  const char* override_file;  // PSTSPLIT_PROFILES_FILE, or null
  const char* xdg_config_home;
  const char* home;
  const char* expected;
};

const PathCase kPaths[] = {
    {"Override", "/tmp/p/profiles.txt", "/x", "/h", "/tmp/p/profiles.txt"},
    {"XdgConfigHome", nullptr, "/x/config", "/h", "/x/config/pstsplit/profiles"},
    {"HomeConfig", nullptr, nullptr, "/home/me", "/home/me/.config/pstsplit/profiles"},
    // XDG asks that a relative XDG_CONFIG_HOME be ignored.
    {"RelativeXdgIgnored", nullptr, "rel", "/home/me", "/home/me/.config/pstsplit/profiles"},
};

void SetOrUnset(const char* name, const char* value) {
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

TEST(ProfileFile, PathFollowsTheEnvironment) {
  for (const PathCase& row : kPaths) {
    SCOPED_TRACE(row.name);
    SetOrUnset("PSTSPLIT_PROFILES_FILE", row.override_file);
    SetOrUnset("XDG_CONFIG_HOME", row.xdg_config_home);
    SetOrUnset("HOME", row.home);
    // The result is compared as a std::filesystem::path, not as a plain string.
    EXPECT_EQ(component::ProfilesFilePath(), std::filesystem::path(row.expected));
  }
}

}  // namespace
