// 8-bit text through the wrappers: an ANSI archive's folder names and mail read
// in the user's code page, and a saved copy telling when characters were lost.

#include <gtest/gtest.h>

#include <cstdlib>

#include "component_session.h"
#include "pst/ltp/text_encoding.h"
#include "pst/messaging/messaging.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"
#include "store/rdo_message.h"
#include "store/release_dispatch_object.h"
#include "support/test_paths.h"

namespace {

using com::Variant;

// PidTagSubject and PidTagSenderName, [MS-OXPROPS].
constexpr std::uint16_t kSubject = 0x0037;
// Each string property is written in two forms: 8-bit text in the code page for an ANSI archive,
// and UTF-16 otherwise.
constexpr std::uint16_t kSenderName = 0x0C1A;

// The same code page is used twice: it encodes the ANSI archive's 8-bit strings, and the tests set
// it through the environment when reading, so both sides have to agree.
constexpr std::uint32_t kCyrillic = 1251;

QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The tag puts the property id in the high 16 bits and 0x001E, the 8-bit string type, in the low
// 16. For example, kSubject 0x0037 becomes 0x0037001E. The value is the text's bytes in code page
// 1251.
pst::Property Text8(std::uint16_t id, std::u16string_view text) {
  return {(std::uint32_t{id} << 16) | 0x001E, pst::ltp::EncodeCodePage(text, kCyrillic).bytes, {}};
}

// This is the UTF-16 form of Text8: type 0x001F in the low half and UTF-16LE bytes. For example,
// kSenderName 0x0C1A becomes 0x0C1A001F. This form can hold text that 1251 cannot, such as the
// Japanese subject.
pst::Property Text(std::uint16_t id, std::u16string_view text) {
  return {(std::uint32_t{id} << 16) | 0x001F, pst::ltp::EncodeUtf16Le(text), {}};
}

// One folder holding one mail per subject, written by the engine.
void WriteArchive(const std::filesystem::path& path, pst::Format format,
                  std::u16string_view folder_name, const std::vector<std::u16string>& subjects) {
  // The archive is made with the Cyrillic code page and no encryption, so the 8-bit properties
  // below are stored as the encoder produced them.
  auto store =
      pst::Store::Create(path, {format, pst::Encryption::kNone, u"Archive", u"", kCyrillic});
  const pst::Nid folder = store->AddFolder(store->root_folder(), folder_name, u"IPF.Note");
  std::vector<pst::MessageContent> mails(subjects.size());
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    // Only an ANSI archive gets 8-bit properties. A Unicode archive keeps UTF-16, so the source in
    // the second test holds both subjects without loss.
    const bool ansi = format == pst::Format::kAnsi;
    mails[i].properties = {ansi ? Text8(kSubject, subjects[i]) : Text(kSubject, subjects[i]),
                           ansi ? Text8(kSenderName, u"Иван") : Text(kSenderName, u"Иван")};
  }
  // All mails go to the one folder in a single call, in subject order. The tests rely on this when
  // they read them back by position 1, 2, …
  store->WriteMessages(folder, std::move(mails));
}

class UserCodePage : public testing::Test {
 protected:
  // A failed expectation inside the loop can skip its own unsetenv. Clearing both variables here
  // keeps either setting from leaking into later tests.
  void TearDown() override {
    unsetenv("PSTSPLIT_ANSI_CODEPAGE");
    unsetenv("LC_ALL");
  }

  store_test::ComponentThread thread_;
  testing_support::TempDir dir_;
};

TEST_F(UserCodePage, AnsiArchiveReadsInTheCodePageOfTheLocaleOrTheOneChosen) {
  const auto archive = dir_.path() / "archive.pst";
  WriteArchive(archive, pst::Format::kAnsi, u"Входящие", {u"Привет"});
  const struct {
    const char* name;
    const char* variable;
    const char* value;
  } kWays[] = {{"Chosen", "PSTSPLIT_ANSI_CODEPAGE", "1251"}, {"Locale", "LC_ALL", "ru_RU.UTF-8"}};
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    // The variable is set before the session is made and the file is opened, so anything the
    // component reads while opening already sees it.
    setenv(way.variable, way.value, 1);
    auto session = store_test::NewSession();
    store_test::OpenSource(*session, Path(archive));
    {
      const RdoFolder folder(RdoFolders(store_test::RootFolder(*session).GetFolders())
                                 .GetItem(Variant::Bstr(u"входящие")));
      EXPECT_EQ(folder.GetName(), QString::fromUtf16(u"Входящие"));
      const RdoMessage mail(RdoItems(folder.GetItems()).GetItem(Variant::UI4(1)));
      EXPECT_EQ(mail.GetSubject(), QString::fromUtf16(u"Привет"));
      EXPECT_EQ(mail.GetSenderName(), QString::fromUtf16(u"Иван"));
    }
    // Each row logs off and releases its session, so the next row opens the file fresh under its
    // own setting.
    session->Logoff();
    ReleaseDispatchObject(std::move(session));
    unsetenv(way.variable);
  }
}

TEST_F(UserCodePage, SavedCopyTellsWhenTheAnsiFileCannotHoldItsText) {
  setenv("PSTSPLIT_ANSI_CODEPAGE", "1251", 1);
  const auto source_path = dir_.path() / "unicode.pst";
  WriteArchive(source_path, pst::Format::kUnicode, u"Mail", {u"Привет", u"日本語"});
  auto source = store_test::NewSession();
  store_test::OpenSource(*source, Path(source_path));
  auto target = store_test::NewSession();
  // The target is a new file in format 3 (ANSI), named SPLIT, with no password and encryption 1.
  // It takes its code page, 1251, from the variable set above.
  target->OpenPstStore(Path(dir_.path() / "ansi.pst"), Variant::I4(3), Variant::Bstr(u"SPLIT"),
                       Variant::Missing(), Variant::I4(1));
  std::vector<bool> lost;
  {
    const RdoFolder source_folder(
        RdoFolders(store_test::RootFolder(*source).GetFolders()).GetItem(Variant::Bstr(u"Mail")));
    const RdoItems source_items(source_folder.GetItems());
    const RdoItems target_items(RdoFolder(RdoFolders(store_test::RootFolder(*target).GetFolders())
                                              .Add("Mail", Variant::Bstr(u"IPF.Note")))
                                    .GetItems());
    for (std::uint32_t i = 1; i <= 2; ++i) {
      const RdoMessage item(source_items.GetItem(Variant::UI4(i)));
      const RdoMessage copy(target_items.Add(Variant::Bstr(u"IPM.Note")));
      item.CopyTo(Variant::Object(copy.dispatch()));
      // Save returns whether characters were lost. The result is recorded per item, in source
      // order.
      lost.push_back(copy.Save());
    }
  }
  EXPECT_EQ(lost, (std::vector<bool>{false, true}));  // 1251 holds Cyrillic, not Japanese
  target->Logoff();
  source->Logoff();
  ReleaseDispatchObject(std::move(target));
  ReleaseDispatchObject(std::move(source));
}

}  // namespace
