// The wizard's pages on a real X display with a window manager, as a user's keys reach them.

#include <gtest/gtest.h>

#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/size_template.h"
#include "res/templates/split_option_template.h"
#include "x11/program_under_user.h"

namespace {

namespace fs = std::filesystem;
using x11_test::WaitUntil;

const QString kNoValidFile = "Please enter valid PST file to continue the process.";
const QString kCloseQuestion = "Are you sure to close the application?";

// Message boxes are answered and logged: what the keys did is read from the log once the
// program has ended.
class KeysUnderUser : public x11_test::ProgramUnderUser {
 protected:
  KeysUnderUser() { log_messages_ = true; }
};

TEST_F(KeysUnderUser, EnterAndEscDoNothingOnThePages) {
  const fs::path source = MakeSource("small.pst", "200000");
  ClickControl(res::main_page::Template(), res::main_page::kPathEdit);
  x_.Type("/nowhere/missing.pst");
  x_.Key("Return");  // would press Next: a refusal
  x_.Key("Escape");  // would press Close: the close question, answered Yes
  ClickControl(res::main_page::Template(), res::main_page::kNext);
  ASSERT_TRUE(WaitUntil([&] { return MessageLog().size() == 1; }));

  ClickControl(res::main_page::Template(), res::main_page::kPathEdit);
  x_.Key("ctrl+a");
  x_.Type(QString::fromStdString(source.string()));
  Next(res::main_page::Template(), res::main_page::kNext);
  Next(res::file_info::Template(), res::file_info::kNext);
  Next(res::split_option::Template(), res::split_option::kNext);  // by size
  ClickControl(res::size::Template(), res::size::kSize);
  x_.Type("5");
  x_.Key("Return");  // would press Split: a refusal, there is no destination
  x_.Key("Escape");
  ClickControl(res::size::Template(), res::size::kClose);  // Yes: the program ends
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(MessageLog().join(" | ").toStdString(),
            (kNoValidFile + " | " + kCloseQuestion).toStdString());
}

}  // namespace
