// 8-bit text in the code page of its message or store: ANSI archives written
// in Windows-1251, 1253, 932 and 936 read and copied into Unicode files, and
// Unicode text copied into ANSI files, checked by reading the files back, in
// their tables, and with pffexport and readpst.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "pst/ltp/ltp.h"
#include "pst/ltp/text_encoding.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/ndb/ndb.h"
#include "support/pffexport_reading.h"
#include "support/readpst_reading.h"
#include "support/test_paths.h"

namespace pst {
namespace {

namespace fs = std::filesystem;
using ltp::MakeTag;
using ltp::PropType;
using testing_support::TempDir;

using namespace messaging::id;

// Property ids the engine does not read itself ([MS-OXPROPS]).
constexpr std::uint16_t kSentRepresentingName = 0x0042;
constexpr std::uint16_t kSentRepresentingEmailAddress = 0x0065;
constexpr std::uint16_t kBody = 0x1000;
constexpr std::uint16_t kAttachDataBinary = 0x3701;
constexpr std::uint16_t kAttachFilename = 0x3704;
constexpr std::uint16_t kAttachLongFilename = 0x3707;
constexpr std::int32_t kAttachByValue = 1;

std::string Utf8(std::u16string_view text) {
  const auto bytes = ltp::EncodeCodePage(text, 65001).bytes;
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Property Text8(std::uint16_t id, std::u16string_view text, std::uint32_t code_page) {
  const ltp::EncodedText encoded = ltp::EncodeCodePage(text, code_page);
  EXPECT_FALSE(encoded.replaced) << Utf8(text) << " in code page " << code_page;
  return {MakeTag(id, PropType::kString8), encoded.bytes, std::nullopt};
}

Property Text(std::uint16_t id, std::u16string_view text) {
  return {MakeTag(id, PropType::kString), ltp::EncodeUtf16Le(text), std::nullopt};
}

Property Int32(std::uint16_t id, std::int32_t value) {
  return {MakeTag(id, PropType::kInt32),
          ltp::PropertyValue::Int32(MakeTag(id, PropType::kInt32), value).TakeBytes(),
          std::nullopt};
}

std::vector<std::byte> Bytes(std::string_view text) {
  const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
  return {bytes.begin(), bytes.end()};
}

const Property* Find(const std::vector<Property>& properties, std::uint16_t id) {
  for (const Property& property : properties)
    if (ltp::TagId(property.tag) == id) return &property;
  return nullptr;
}

// The cell of one column in each row of a folder's contents table, as stored.
std::vector<ltp::PropertyValue> ContentsCells(const fs::path& pst, Nid folder, std::uint16_t id) {
  const auto database = ndb::Database::Open(pst);
  const Nid table_nid = (folder & ~Nid{0x1F}) | static_cast<Nid>(ndb::NidType::kContentsTable);
  const auto node = messaging::DatabaseNode::Open(*database, table_nid);
  const ltp::TableContext table(*node);
  std::vector<ltp::PropertyValue> cells;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    for (const auto& column : table.columns())
      if (ltp::TagId(column.tag) == id)
        if (auto cell = table.Cell(row, column.tag)) cells.push_back(*cell);
  }
  return cells;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What an ANSI archive of one language holds, all of it in its code page.
// Subjects start in ASCII: pffexport drops the first character of one that
// starts with a byte over 0x7F.
struct Language {
  const char* name;
  std::uint32_t code_page;
  const char* pffexport_code_page;
  // readpst's own table names code pages 932 and 936 wrongly (ISO-2022-JP and
  // "gb2313"), so it cannot read them.
  bool readpst_reads;
  std::u16string_view folder;
  std::u16string_view subject;
  std::u16string_view sender;
  std::u16string_view body;
  std::u16string_view attachment;
};

const Language kLanguages[] = {
    {"Windows1251", 1251, "windows-1251", true, u"Входящие", u"Re: Привет из Москвы",
     u"Иван Петров", u"Текст письма, ёлка", u"отчёт.txt"},
    {"Windows1253", 1253, "windows-1253", true, u"Εισερχόμενα", u"Re: Καλημέρα σας",
     u"Γιώργος Παπαδόπουλος", u"Κείμενο του μηνύματος", u"έκθεση.txt"},
    {"Windows932", 932, "windows-932", false, u"受信トレイ", u"Re: 会議の件について", u"山田太郎",
     u"本文です。よろしく", u"報告書.txt"},
    {"Windows936", 936, "windows-936", false, u"收件箱", u"Re: 会议通知", u"王小明", u"正文内容",
     u"报告.txt"},
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// A mail of the language; names its code page or leaves it to the store's.
MessageContent Mail(const Language& language, bool names_code_page) {
  const std::uint32_t code_page = language.code_page;
  MessageContent mail;
  mail.properties = {Text8(kMessageClass, u"IPM.Note", code_page),
                     Text8(kSubject, language.subject, code_page),
                     Text8(kSenderName, language.sender, code_page),
                     Text8(kSentRepresentingName, language.sender, code_page),
                     Text8(kSentRepresentingEmailAddress, u"sender@example.com", code_page),
                     Text8(kBody, language.body, code_page)};
  if (names_code_page) mail.properties.push_back(Int32(kMessageCodepage, code_page));
  AttachmentContent attachment;
  attachment.properties = {Int32(kAttachMethod, kAttachByValue),
                           Text8(kAttachLongFilename, language.attachment, code_page),
                           Text8(kAttachFilename, language.attachment, code_page),
                           Text8(kDisplayName, language.attachment, code_page),
                           {MakeTag(kAttachDataBinary, PropType::kBinary), Bytes("report"), {}}};
  mail.attachments.push_back(std::move(attachment));
  return mail;
}

class AnsiArchive : public testing::TestWithParam<Language> {
 protected:
  // Writes the archive: one folder (after Deleted Items) with a mail naming its code page, then one
  // that does not.
  void SetUp() override {
    auto store = Store::Create(ansi_path(), {Format::kAnsi, Encryption::kCompressible, u"Archive",
                                             u"", GetParam().code_page});
    const Nid folder = store->AddFolder(store->root_folder(), GetParam().folder, u"IPF.Note");
    std::vector<MessageContent> mails;
    mails.push_back(Mail(GetParam(), true));
    mails.push_back(Mail(GetParam(), false));
    store->WriteMessages(folder, std::move(mails));
  }

  fs::path ansi_path() const { return work_.path() / "ansi.pst"; }
  fs::path unicode_path() const { return work_.path() / "unicode.pst"; }

  // Copies the archive's folder into a new Unicode file of the given code page.
  Nid CopyIntoUnicode(std::uint32_t code_page) {
    const auto source = Store::Open(ansi_path(), {}, GetParam().code_page);
    const Nid source_folder = source->Subfolders(source->root_folder()).back();
    auto target = Store::Create(
        unicode_path(), {Format::kUnicode, Encryption::kCompressible, u"Archive", u"", code_page});
    const Nid folder = target->AddFolder(target->root_folder(),
                                         source->ReadFolder(source_folder).name, u"IPF.Note");
    target->CopyMessages(*source, source->Messages(source_folder), folder);
    EXPECT_EQ(target->messages_with_lost_characters(), 0u);
    return folder;
  }

  void ExpectMailReadsRight(const Store& store, Nid folder) {
    const Language& language = GetParam();
    EXPECT_EQ(store.ReadFolder(folder).name, language.folder);
    const auto messages = store.Messages(folder);
    ASSERT_EQ(messages.size(), 2u);
    for (Nid message : messages) {
      const MessageInfo info = store.ReadMessageInfo(message);
      EXPECT_EQ(info.subject, language.subject);
      EXPECT_EQ(info.sender_name, language.sender);
    }
  }

 private:
  TempDir work_;
};

TEST_P(AnsiArchive, ReadsFolderNamesAndMailInTheirCodePage) {
  const auto store = Store::Open(ansi_path(), {}, GetParam().code_page);
  ExpectMailReadsRight(*store, store->Subfolders(store->root_folder()).back());
}

TEST_P(AnsiArchive, MailNamingItsCodePageReadsRightInAStoreOfAnother) {
  const auto store = Store::Open(ansi_path(), {}, 1252);
  const Nid folder = store->Subfolders(store->root_folder()).back();
  EXPECT_EQ(store->ReadMessageInfo(store->Messages(folder).front()).subject, GetParam().subject);
}

TEST_P(AnsiArchive, CopiedIntoUnicodeReadsRightInItsTablesAndProperties) {
  // A store of another code page: the copy of the mail naming none names its source's.
  const Nid folder = CopyIntoUnicode(1252);
  const auto store = Store::Open(unicode_path(), {}, 1252);
  ExpectMailReadsRight(*store, folder);
  for (const auto& cell : ContentsCells(unicode_path(), folder, kSubject)) {
    EXPECT_EQ(cell.type(), PropType::kString);
    EXPECT_EQ(cell.AsString(), GetParam().subject);
  }
}

TEST_P(AnsiArchive, CopiedIntoUnicodeReadsRightInPffExport) {
  const Language& language = GetParam();
  CopyIntoUnicode(language.code_page);
  TempDir work;
  const auto result =
      testing_support::RunPffExport(unicode_path(), work.path(), language.pffexport_code_page);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const fs::path folder_dir =
      work.path() / "export.export" / "Top of Personal Folders" / Utf8(language.folder);
  ASSERT_TRUE(fs::is_directory(folder_dir)) << folder_dir;
  int messages = 0;
  for (const auto& item : fs::directory_iterator(folder_dir)) {
    SCOPED_TRACE(item.path().string());
    ++messages;
    const std::string headers = ReadText(item.path() / "OutlookHeaders.txt");
    EXPECT_NE(headers.find(Utf8(language.subject)), std::string::npos) << headers;
    EXPECT_NE(headers.find(Utf8(language.sender)), std::string::npos) << headers;
    EXPECT_NE(ReadText(item.path() / "Message.txt").find(Utf8(language.body)), std::string::npos);
    // pffexport numbers the attachments' files.
    EXPECT_TRUE(fs::exists(item.path() / "Attachments" / ("1_" + Utf8(language.attachment))));
  }
  EXPECT_EQ(messages, 2);
}

// The archives readpst can read.
class ReadpstArchive : public AnsiArchive {};

std::vector<Language> ReadpstLanguages() {
  std::vector<Language> languages;
  for (const Language& language : kLanguages)
    if (language.readpst_reads) languages.push_back(language);
  return languages;
}

TEST_P(ReadpstArchive, CopiedIntoUnicodeReadsRight) {
  const Language& language = GetParam();
  CopyIntoUnicode(1252);
  const auto mail = testing_support::MailPerFolderByReadpst(unicode_path());
  const std::string folder = "\\\\Archive\\" + Utf8(language.folder);
  ASSERT_TRUE(mail.contains(folder)) << testing::PrintToString(mail);
  const testing_support::ExportedMail expected{Utf8(language.subject), Utf8(language.sender)};
  EXPECT_EQ(mail.at(folder), (std::multiset{expected, expected}));
}

// 8-bit text copied into a file of its own format stays as it was, byte for
// byte, whatever the target's code page.
TEST_P(AnsiArchive, CopiedIntoAnsiKeepsItsBytes) {
  const auto source = Store::Open(ansi_path(), {}, GetParam().code_page);
  const Nid source_folder = source->Subfolders(source->root_folder()).back();
  const fs::path copy_path = unicode_path().parent_path() / "copy.pst";
  auto target = Store::Create(copy_path, {Format::kAnsi, Encryption::kNone, u"Copy", u"", 1252});
  const Nid root = target->root_folder();
  const auto copies = target->CopyMessages(*source, source->Messages(source_folder), root);
  EXPECT_EQ(target->messages_with_lost_characters(), 0u);
  for (Nid copy : copies) {
    const MessageContent content = target->ReadMessage(copy);
    ASSERT_NE(Find(content.properties, kSubject), nullptr);
    EXPECT_EQ(Find(content.properties, kSubject)->value,
              Text8(kSubject, GetParam().subject, GetParam().code_page).value);
    EXPECT_EQ(target->ReadMessageInfo(copy).subject, GetParam().subject);
  }
  target.reset();
  for (const auto& cell : ContentsCells(copy_path, root, kSubject))
    EXPECT_EQ(std::vector(cell.bytes().begin(), cell.bytes().end()),
              Text8(kSubject, GetParam().subject, GetParam().code_page).value);
}

std::string LanguageName(const testing::TestParamInfo<Language>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(CodePage, AnsiArchive, testing::ValuesIn(kLanguages), LanguageName);
INSTANTIATE_TEST_SUITE_P(CodePage, ReadpstArchive, testing::ValuesIn(ReadpstLanguages()),
                         LanguageName);

// Unicode text copied into an ANSI file of a Russian user (code page 1251):
// each contents table cell is in the message's code page where it holds the
// text, else in the store's, else it loses characters and is counted.
struct IntoAnsiCase {
  const char* name;
  std::u16string_view subject;
  std::uint32_t message_code_page;  // 0: the message names none
  std::string_view cell;            // the 8-bit cell, in the code page the case names
  std::uint32_t cell_code_page;
};

const IntoAnsiCase kIntoAnsiCases[] = {
    {"CyrillicInItsCodePage", u"Re: Привет", 1251, "", 1251},
    {"JapaneseInItsCodePage", u"Re: 日本語のメール", 932, "", 932},
    {"CyrillicNamingNoCodePage", u"Re: Привет", 0, "", 1251},
    {"CyrillicInAGreekMessage", u"Re: Привет", 1253, "", 1251},
    {"JapaneseInACyrillicMessage", u"Re: 日本語", 1251, "Re: ???", 0},
};

MessageContent UnicodeMail(const IntoAnsiCase& row) {
  MessageContent mail;
  mail.properties = {Text(kMessageClass, u"IPM.Note"), Text(kSubject, row.subject),
                     Text(kSenderName, u"Отправитель")};
  if (row.message_code_page != 0)
    mail.properties.push_back(
        Int32(kMessageCodepage, static_cast<std::int32_t>(row.message_code_page)));
  return mail;
}

std::vector<std::byte> ExpectedCell(const IntoAnsiCase& row) {
  if (row.cell_code_page == 0) return Bytes(row.cell);
  return ltp::EncodeCodePage(row.subject, row.cell_code_page).bytes;
}

class UnicodeIntoAnsi : public testing::Test {
 protected:
  // Copies a Unicode folder of these mails into an ANSI file; returns its folder.
  Nid Copy(std::u16string_view folder_name, std::span<const IntoAnsiCase> rows,
           std::uint32_t ansi_code_page) {
    auto source = Store::Create(work_.path() / "unicode.pst",
                                {Format::kUnicode, Encryption::kNone, u"Source", u""});
    const Nid source_folder = source->AddFolder(source->root_folder(), folder_name, u"IPF.Note");
    std::vector<MessageContent> mails;
    for (const auto& row : rows) mails.push_back(UnicodeMail(row));
    source->WriteMessages(source_folder, std::move(mails));
    target_ = Store::Create(
        ansi_path(), {Format::kAnsi, Encryption::kCompressible, u"Target", u"", ansi_code_page});
    const Nid folder = target_->AddFolder(target_->root_folder(),
                                          source->ReadFolder(source_folder).name, u"IPF.Note");
    copies_ = target_->CopyMessages(*source, source->Messages(source_folder), folder);
    return folder;
  }

  fs::path ansi_path() const { return work_.path() / "ansi.pst"; }
  const fs::path& work() const { return work_.path(); }

  std::unique_ptr<Store> target_;
  std::vector<Nid> copies_;

 private:
  TempDir work_;
};

TEST_F(UnicodeIntoAnsi, WritesEachCellInACodePageThatHoldsItAndCountsTheRest) {
  const Nid folder = Copy(u"Почта", kIntoAnsiCases, 1251);
  EXPECT_EQ(target_->messages_with_lost_characters(), 1u);
  EXPECT_EQ(target_->ReadFolder(folder).name, u"Почта");
  for (std::size_t i = 0; i < copies_.size(); ++i)  // the message itself keeps its Unicode text
    EXPECT_EQ(target_->ReadMessageInfo(copies_[i]).subject, kIntoAnsiCases[i].subject);
  target_.reset();
  const auto cells = ContentsCells(ansi_path(), folder, kSubject);
  ASSERT_EQ(cells.size(), std::size(kIntoAnsiCases));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(kIntoAnsiCases[i].name);
    EXPECT_EQ(cells[i].type(), PropType::kString8);
    EXPECT_EQ(std::vector(cells[i].bytes().begin(), cells[i].bytes().end()),
              ExpectedCell(kIntoAnsiCases[i]));
  }
}

TEST_F(UnicodeIntoAnsi, FolderNamesReadRightInPffExportWhereTheCodePageHoldsThem) {
  const Nid folder = Copy(u"Почта", kIntoAnsiCases, 1251);
  const Nid lost = target_->AddFolder(folder, u"日本語", u"IPF.Note");  // 1251 has no Japanese
  EXPECT_EQ(target_->ReadFolder(lost).name, u"???");
  target_.reset();
  TempDir work;
  ASSERT_EQ(testing_support::RunPffExport(ansi_path(), work.path(), "windows-1251").exit_code, 0);
  const fs::path folder_dir = work.path() / "export.export" / "Top of Personal Folders" / "Почта";
  ASSERT_TRUE(fs::is_directory(folder_dir));
  std::set<std::string> subjects;
  for (const auto& item : fs::directory_iterator(folder_dir)) {
    const std::string headers = ReadText(item.path() / "OutlookHeaders.txt");
    for (const auto& row : kIntoAnsiCases)
      if (headers.find("Subject:\t\t\t\t" + Utf8(row.subject) + "\n") != std::string::npos)
        subjects.insert(row.name);
  }
  EXPECT_EQ(subjects.size(), std::size(kIntoAnsiCases));
}

// The euro sign, curly quotes and dashes are Windows-1252's bytes 0x80-0x9F.
TEST_F(UnicodeIntoAnsi, Windows1252PunctuationRoundTrips) {
  constexpr std::u16string_view kText = u"Costs: 5 € — “final” ‘deal’ …";
  constexpr std::string_view kWindows1252 =
      "Costs: 5 \x80 \x97 \x93"
      "final\x94 \x91"
      "deal\x92 \x85";
  const IntoAnsiCase rows[] = {{"Punctuation", kText, 0, kWindows1252, 0}};
  const Nid ansi_folder = Copy(kText, rows, 1252);  // the folder takes the text as its name
  EXPECT_EQ(target_->messages_with_lost_characters(), 0u);
  target_.reset();
  const auto ansi_cells = ContentsCells(ansi_path(), ansi_folder, kSubject);
  ASSERT_EQ(ansi_cells.size(), 1u);
  EXPECT_EQ(std::vector(ansi_cells[0].bytes().begin(), ansi_cells[0].bytes().end()),
            Bytes(kWindows1252));

  // And back: the ANSI file's 8-bit folder name and a mail in Windows-1252 into Unicode.
  const auto ansi = Store::Open(ansi_path(), {}, 1252);
  EXPECT_EQ(ansi->ReadFolder(ansi_folder).name, kText);
  auto unicode = Store::Create(work() / "back.pst", {});
  const Nid folder =
      unicode->AddFolder(unicode->root_folder(), ansi->ReadFolder(ansi_folder).name, u"IPF.Note");
  MessageContent mail;
  mail.properties = {Text8(kSubject, kText, 1252)};
  std::vector<MessageContent> mails;
  mails.push_back(std::move(mail));
  unicode->WriteMessages(folder, std::move(mails));
  EXPECT_EQ(unicode->ReadFolder(folder).name, kText);
  unicode.reset();
  const auto cells = ContentsCells(work() / "back.pst", folder, kSubject);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].AsString(), kText);
}

// Each password is its own 8-bit text: Cyrillic ones of one length used to
// share a CRC, every letter being '?'.
TEST(CodePagePassword, IsTakenInTheStoresCodePage) {
  TempDir work;
  const fs::path path = work.path() / "locked.pst";
  Store::Create(path, {Format::kAnsi, Encryption::kNone, u"Locked", u"пароль", 1251});
  EXPECT_NO_THROW(Store::Open(path, u"пароль", 1251));
  try {
    Store::Open(path, u"строка", 1251);
    ADD_FAILURE() << "another password of the same length opened the store";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kWrongPassword);
  }
}

}  // namespace
}  // namespace pst
