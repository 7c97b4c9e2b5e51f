/*
 * Helpers and a fixture for tests that open a source store from the main page. The fixture
 * registers the store component once per suite. For each test it shows the main page as the app's
 * main window, and it clears that pointer when the test ends. A test types a path through
 * OpenSource and answers any password dialog with the callback that AnswerPasswords builds. It
 * then reads the page that follows through ShownInfoPage and TextOf.
 */
#include "source_opening_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include "component/store_component.h"
#include "res/templates/main_template.h"
#include "res/templates/password_template.h"

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path); }

QByteArray FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result();
}

void TypeInto(QWidget& field, const QString& text) {
  field.setFocus();
  // Ctrl+A then Delete empties the field first, so the typed text replaces what was there instead
  // of adding to it.
  QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&field, Qt::Key_Delete);
  ui_driver::TypeText(&field, text);
}

std::function<void(platform::Dialog&)> AnswerPasswords(std::vector<QString> passwords,
                                                       bool cancel_at_end) {
  return [passwords, cancel_at_end](platform::Dialog& dialog) {
    for (const QString& password : passwords) {
      // Once an earlier password has closed the dialog, the remaining passwords are not typed and
      // Cancel is not pressed.
      if (!dialog.IsVisible()) return;
      TypeInto(dialog.Control<platform::Edit>(res::password::kPasswordEdit), password);
      ui_driver::Click(&dialog.Control<platform::PushButton>(res::password::kOk));
    }
    if (cancel_at_end && dialog.IsVisible())
      ui_driver::Click(&dialog.Control<platform::PushButton>(res::password::kCancel));
  };
}

void SourceOpening::SetUpTestSuite() { component::RegisterStoreComponent(); }

SourceOpening::SourceOpening() {
  // The destructor sets this back to null, because page_ is destroyed along with the fixture.
  theApp.m_pMainWnd = &page_;
  page_.Create(nullptr);
  page_.Show();
}

SourceOpening::~SourceOpening() { theApp.m_pMainWnd = nullptr; }

void SourceOpening::OpenSource(const QString& path) {
  TypeInto(page_.Control<platform::Edit>(res::main_page::kPathEdit), path);
  ui_driver::Click(&page_.Control<platform::PushButton>(res::main_page::kNext));
}

CPomtrixSingleFileInfoDlg* SourceOpening::ShownInfoPage() const {
  CPomtrixSingleFileInfoDlg* info = page_.next_page();
  // Gives null both when Next opened no page and when the page exists but is hidden, as after
  // Back.
  return info != nullptr && info->IsVisible() ? info : nullptr;
}

QString SourceOpening::TextOf(const platform::Dialog& dialog, int id) {
  return dialog.Control<QLabel>(id).text();
}
