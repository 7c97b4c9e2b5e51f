// The per-folder item copiers and their filters: members of the output-option
// page. One template copies the messages of one source folder into the folder
// of the same path in the new file; the copiers differ only in their filter.

#include <exception>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "engines/store_session.h"
#include "platform/progress_bar.h"
#include "platform/static_text.h"
#include "store/rdo_folder.h"
#include "store/rdo_items.h"
#include "store/rdo_message.h"
#include "store/rdo_session.h"
#include "ui/pages/pomtrix_rizidudu_des_path_dlg.h"

namespace {

// The copy of one item, in the order the component expects: add, copy, the two
// flags, save.
void CopyMessage(const RdoMessage& source, const RdoItems& target_items,
                 const QString& message_class) {
  const RdoMessage copy(target_items.Add(engines::Text(message_class)));
  source.CopyTo(com::Variant::Object(copy.dispatch()));
  copy.SetCopiedFlag1(source.GetCopiedFlag1());
  copy.SetCopiedFlag2(source.GetCopiedFlag2());
  copy.Save();
}

// The date the date filters test: the primary date, or the fallback date for an
// item that has none (such as a draft, which was never delivered).
platform::OleDateTime MessageDate(const RdoMessage& message) {
  const double primary = message.GetPrimaryDate();
  return platform::OleDateTime(primary != 0.0 ? primary : message.GetFallbackDate());
}

QString SavingStatus(int index, int count, const QString& subject) {
  return QStringLiteral("Saving email %1 from %2: ").arg(index).arg(count) + subject;
}

}  // namespace

void CPomtrixRIZIduduDesPathDlg::CopyFolderItemsWhere(
    RdoSession* pSourceSession, RdoSession* pOutputSession, const QString& strFolderPath,
    const QString& strSourceRootPath, const MessageFilter& passes, CopyFailure on_copy_failure) {
  try {
    const RdoItems source_items(
        RdoFolder(pSourceSession->GetFolderByPath(strFolderPath)).GetItems());
    const int count = source_items.GetCount();
    if (count == 0) return;
    // The folder of the same place in the new file.
    QString target_path = strFolderPath;
    if (!strSourceRootPath.isEmpty())
      target_path.replace(strSourceRootPath,
                          engines::RootFolderOf(*pOutputSession).GetFolderPath());
    const RdoItems target_items(RdoFolder(pOutputSession->GetFolderByPath(target_path)).GetItems());

    // The wrappers swallow a failed save (a full ANSI file, a full disk): what
    // was sent is counted here, and what arrived once the file is closed.
    int& tried = m_mapTriedItems[target_path];

    m_progressItems->SetPosition(0);
    m_progressItems->SetRange(0, count);
    m_progressItems->SetStep(1);
    for (int i = 1; i <= count && m_bRunning != 0; ++i) {
      const RdoMessage message(source_items.GetItem(com::Variant::UI4(i)));
      if (!passes || passes(message)) {
        const QString message_class = message.GetMessageClass();
        m_staticItemStatus->SetText(SavingStatus(i, count, message.GetSubject()));
        ++tried;
        try {
          CopyMessage(message, target_items, message_class);
        } catch (const std::exception&) {
          if (on_copy_failure == CopyFailure::kEndFolder) throw;
          continue;  // this item is lost, the next one follows
        }
      }
      m_progressItems->SetPosition(i);
    }
    m_progressItems->SetPosition(count);
  } catch (const std::exception&) {
    // A failure ends this folder quietly; the engine goes on with the next.
  }
}

void CPomtrixRIZIduduDesPathDlg::CopyFolderItems(RdoSession* pSourceSession,
                                                 RdoSession* pOutputSession, QString strFolderPath,
                                                 QString strSourceRootPath) {
  CopyFolderItemsWhere(pSourceSession, pOutputSession, strFolderPath, strSourceRootPath, {},
                       CopyFailure::kNextItem);
}

void CPomtrixRIZIduduDesPathDlg::CopyFolderItemsInDateRange(RdoSession* pSourceSession,
                                                            RdoSession* pOutputSession,
                                                            QString strFolderPath,
                                                            QString strSourceRootPath,
                                                            DateRange range) {
  CopyFolderItemsWhere(
      pSourceSession, pOutputSession, strFolderPath, strSourceRootPath,
      [&](const RdoMessage& message) {
        return IsDateInRange(MessageDate(message), range.dtStart, range.dtEnd);
      },
      CopyFailure::kEndFolder);
}

void CPomtrixRIZIduduDesPathDlg::CopyFolderItemsInAnyDateRange(RdoSession* pSourceSession,
                                                               RdoSession* pOutputSession,
                                                               QString strFolderPath,
                                                               QString strSourceRootPath) {
  CopyFolderItemsWhere(
      pSourceSession, pOutputSession, strFolderPath, strSourceRootPath,
      [&](const RdoMessage& message) {
        return theApp.m_vecDateRanges.empty() || IsDateInAnyRange(MessageDate(message));
      },
      CopyFailure::kEndFolder);
}

void CPomtrixRIZIduduDesPathDlg::CopyFolderItemsBySender(RdoSession* pSourceSession,
                                                         RdoSession* pOutputSession,
                                                         QString strFolderPath,
                                                         QString strSourceRootPath) {
  CopyFolderItemsWhere(
      pSourceSession, pOutputSession, strFolderPath, strSourceRootPath,
      [&](const RdoMessage& message) { return IsSenderSelected(message.GetSenderEmailAddress()); },
      CopyFailure::kNextItem);
}

bool CPomtrixRIZIduduDesPathDlg::IsDateInRange(platform::OleDateTime date,
                                               platform::OleDateTime start,
                                               platform::OleDateTime end) const {
  // Both ends belong to the range; ordered by the moment meant, which the raw
  // value does not give before 1900.
  return !(date < start) && !(end < date);
}

bool CPomtrixRIZIduduDesPathDlg::IsDateInAnyRange(platform::OleDateTime date) const {
  if (theApp.m_vecDateRanges.empty()) return true;
  for (const DateRange& range : theApp.m_vecDateRanges)
    if (IsDateInRange(date, range.dtStart, range.dtEnd)) return true;
  return false;
}

bool CPomtrixRIZIduduDesPathDlg::IsSenderSelected(QString address) const {
  // Exact: same length, same characters, same case.
  return m_arrSelectedSenders.contains(address, Qt::CaseSensitive);
}
