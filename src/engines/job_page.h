#pragma once

// What a split job needs from the page that runs it. The engine calls these on
// the job's worker thread; the page runs each on the user-interface thread.

#include <QString>
#include <QStringList>

namespace engines {

// A page shows up to two progress lines, each a status text over a bar: the
// folder line (which folder is being copied) and the item line (which message).
// A page with a single line shows it as kFolder.
enum class ProgressLine { kFolder, kItem };

// How a job ended, for its results.
struct JobOutcome {
  bool stopped = false;  // the user stopped it before its end
  bool failed = false;   // a new file could not be made, which ended it early
  int copied = 0;        // items that reached the new files
  int selected = -1;     // items in the selected folders; -1 when not counted
  int lost = 0;          // items sent that never reached a new file

  bool complete() const { return !stopped && !failed && lost == 0; }
};

class JobPage {
 public:
  virtual ~JobPage() = default;

  // Cleared by Stop; polled before each folder, subfolder and item.
  virtual bool IsRunning() const = 0;
  // True once the page is being destroyed: the job ends without showing more.
  virtual bool IsClosing() const = 0;

  // Shows the line's status text, emptied.
  virtual void ShowStatus(ProgressLine line) = 0;
  virtual void SetStatus(ProgressLine line, const QString& text) = 0;
  virtual void ShowBar(ProgressLine line, bool shown) = 0;
  // Range 0..maximum, position 0.
  virtual void SetBarRange(ProgressLine line, int maximum) = 0;
  virtual void SetBarPosition(ProgressLine line, int position) = 0;

  // An information box owned by the page; returns when the user closed it.
  virtual void ShowMessage(const QString& text) = 0;

  // The end of a job: the page leaves its running state (and ends COM on the
  // job's thread, which the engine started), the results dialog lists the new
  // files, the wizard goes back to the main page.
  virtual void EndRunningState() = 0;
  virtual void ShowResults(const QString& output_dir, const QStringList& files,
                           const JobOutcome& outcome) = 0;
  virtual void ReturnToMainPage() = 0;
};

}  // namespace engines
