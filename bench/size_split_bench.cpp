// size_split_bench: splits a PST file by size through the whole road: the size
// page's job start (its controls filled in as a person would leave them), the
// store wrappers, the store component and the PST engine. Prints the ratio of
// its time to cp of the same file measured in the same run and the split's
// peak memory.
//
// Make sources with generate_pst (1 GB by default).

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include <QApplication>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "component/store_component.h"
#include "platform/platform.h"
#include "res/resources.h"
#include "res/templates/size_template.h"
#include "source_folders.h"
#include "split_bench.h"
#include "ui/pages/size_page.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultLimitMb = 200;

// Ticks the format and selects the encryption row as a person would.
void ChooseNewFiles(CPomtrixSplitPSTBySizeDlg& page, const bench::NewFileOptions& new_files) {
  const bool ansi = new_files.format == pst::Format::kAnsi;
  page.Control<platform::RadioButton>(res::size::kAnsi).SetChecked(ansi);
  page.Control<platform::RadioButton>(res::size::kUnicode).SetChecked(!ansi);
  // The size page's row texts, by the encryption each names.
  constexpr const char* kRowOf[] = {"No Encryption", "Compressible Encryption", "Best Encryption"};
  auto& encryption = page.Control<platform::ComboBox>(res::size::kEncryption);
  for (int row = 0; row < encryption.Count(); ++row)
    if (encryption.RowText(row) == kRowOf[static_cast<int>(new_files.encryption)])
      encryption.SetCurrentSelection(row);
}

// The measured part, the child's own argument being the limit in MB.
int Split(int argc, char** argv, const bench::SplitChild& child) {
  if (child.more.size() != 1) return bench::kSplitStopped;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  res::InitResources();
  component::RegisterStoreComponent();
  theApp.m_strPstPath = child.source;
  theApp.m_nPstFileSize = static_cast<std::int64_t>(fs::file_size(child.source.toStdString()));
  theApp.m_nPstType = PstType::Unicode;
  // As the main page's walk and the split-option page with every folder ticked leave them.
  for (const bench::SourceFolder& folder : bench::AllFolders(child.source)) {
    theApp.m_vecFolders.push_back({folder.path, folder.items, QString()});
    theApp.m_arrSelectedFolders.append(folder.path);
  }
  theApp.m_nSplitMode = SplitMode::BySize;
  CPomtrixSplitPSTBySizeDlg page;
  page.Create(nullptr);
  page.Control<platform::Edit>(res::size::kSize).SetText(QString::fromStdString(child.more[0]));
  page.Control<platform::Edit>(res::size::kDestination).SetText(child.output_dir);
  page.Control<platform::CheckBox>(res::size::kAddToProfile).SetChecked(false);
  ChooseNewFiles(page, child.new_files);
  platform::MessageResponder messages;
  platform::ModalResponder close_results(
      [](platform::Dialog& dialog) { dialog.EndDialog(platform::kIdOk); });
  if (CPomtrixSplitPSTBySizeDlg::SplitBySizeThreadProc(&page) != 1) return bench::kSplitStopped;
  // The page tells of lost items in a message box.
  return messages.texts().empty() ? 0 : bench::kSplitIncomplete;
}

// The size page writes Unicode files from a large source whatever is ticked,
// so an ANSI run there would measure Unicode: prints why it is not measured.
bool PageWritesUnicode(const bench::SplitBenchOptions& options) {
  if (options.new_files.format != pst::Format::kAnsi) return false;
  const QString source_size = QString::number(fs::file_size(options.source));
  if (engines::StoreFormatFor(true, source_size) == PstStoreFormat::Ansi) return false;
  std::cout << "skipped: the size page writes Unicode files from a source this large\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int limit_mb = kDefaultLimitMb;
  const bench::SplitBenchOptions options = bench::StartSplitBench(
      argc, argv,
      bench::SplitBenchUsage(
          "size_split_bench", " [--limit-mb N]",
          "Times a split of SOURCE into files of at most N MB (200) through the size page\n"
          "against cp of the same file.\n"),
      Split, bench::NumberOption("--limit-mb", limit_mb));
  const double limit_share =
      limit_mb * double(1 << 20) / static_cast<double>(fs::file_size(options.source));
  if (PageWritesUnicode(options) ||
      bench::OverAnsiLimit(options.source, options.new_files, std::min(1.0, limit_share),
                           "each new file"))
    return 0;
  std::cout << "limit " << limit_mb << " MB\n";
  return bench::MeasureSplit(options, "size split", {std::to_string(limit_mb)});
}
