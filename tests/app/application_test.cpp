/*
 * Tests start-up when another instance already holds the single-instance name, the help and home
 * addresses with and without environment overrides, and the text for each PST type.
 */
#include "app/pomtrix_tools_rizidudu_proj_app.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include <QFile>
#include <QUrl>

#include "app/help_addresses.h"
#include "app/single_instance_guard.h"
#include "app/wizard_values.h"
#include "platform/platform.h"

namespace {

TEST(Application, AnotherInstanceIsToldAndNoPageRuns) {
  // The process id in the name keeps parallel test runs from sharing one lock.
  const std::u16string name =
      u"Global\\{pstsplit-app-test-" + QString::number(getpid()).toStdU16String() + u"}";
  {
    // The order matters: the first guard takes the name, so only the second sees another instance.
    const CSingleInstanceGuard running(name);
    const CSingleInstanceGuard starting(name);
    ASSERT_FALSE(running.IsAnotherInstanceRunning());
    ASSERT_TRUE(starting.IsAnotherInstanceRunning());

    platform::MessageResponder messages;
    bool page_ran = false;
    // Any modal page that opens is recorded and cancelled at once, so a wrong start cannot hang
    // the test.
    platform::ModalResponder pages([&](platform::Dialog& dialog) {
      page_ran = true;
      dialog.EndDialog(platform::kIdCancel);
    });
    // Run gets the guard that saw another instance, so it must tell the user exactly once and open
    // no page.
    theApp.Run(starting);
    EXPECT_FALSE(page_ran);
    const std::vector<platform::MessageRequest> requests = messages.requests();
    ASSERT_EQ(requests.size(), 1u);
    const platform::MessageRequest& told = requests[0];
    EXPECT_EQ(told.text, QStringLiteral("Another instance of application is already running"));
    EXPECT_EQ(told.caption, QStringLiteral("Tarvix PST Split x86 v17.0"));
    EXPECT_EQ(told.icon, platform::MessageIcon::kInformation);
    // The message has no owner because no page exists yet.
    EXPECT_FALSE(told.has_owner);
  }
  // Both guards are out of scope by now; the lock file is removed so it does not stay behind for
  // later runs.
  std::remove(platform::SingleInstanceLockPath(name).c_str());
}

TEST(HelpAddresses, DefaultToTheInstalledLocalHelpPage) {
  // Both variables are unset so the defaults are read, not values left over from other tests.
  qunsetenv("PSTSPLIT_HELP_URL");
  qunsetenv("PSTSPLIT_HOME_URL");
  const QUrl help(HelpPageAddress());
  ASSERT_TRUE(help.isLocalFile());
  EXPECT_TRUE(QFile::exists(help.toLocalFile())) << help.toLocalFile().toStdString();
  EXPECT_EQ(HomePageAddress(), HelpPageAddress());
}

TEST(HelpAddresses, EnvironmentOverridesEach) {
  // Only the home address is overridden; the help address keeps its default, so the two now
  // differ.
  qputenv("PSTSPLIT_HOME_URL", "https://example.org/home");
  EXPECT_EQ(HomePageAddress(), QStringLiteral("https://example.org/home"));
  EXPECT_NE(HelpPageAddress(), HomePageAddress());
  qunsetenv("PSTSPLIT_HOME_URL");
}

TEST(WizardValues, PstTypeTextNamesOnlyTheTwoKnownKinds) {
  EXPECT_EQ(PstTypeText(PstType::Ansi), QStringLiteral("ANSI PST"));
  EXPECT_EQ(PstTypeText(PstType::Unicode), QStringLiteral("UNICODE PST"));
  // Values just outside the two known kinds, on either side, give empty text.
  EXPECT_EQ(PstTypeText(0), QString());
  EXPECT_EQ(PstTypeText(3), QString());
}

}  // namespace
