#pragma once

// The page side of a split job, faked: it records what the engine showed and
// stays running until the engine ends the job or Stop is pressed.

#include <atomic>
#include <functional>

#include <QString>
#include <QStringList>

#include "com/apartment.h"
#include "engines/job_page.h"

class RecordingJobPage : public engines::JobPage {
 public:
  static constexpr char kResultsShown[] = "(results dialog)";

  bool IsRunning() const override { return running; }
  bool IsClosing() const override { return closing; }
  void ShowStatus(engines::ProgressLine) override {}
  void SetStatus(engines::ProgressLine line, const QString& text) override {
    if (on_status) on_status(line, text);
  }
  void ShowBar(engines::ProgressLine, bool) override {}
  void SetBarRange(engines::ProgressLine line, int maximum) override {
    if (line == engines::ProgressLine::kFolder) folder_bar = {maximum, 0};
  }
  void SetBarPosition(engines::ProgressLine line, int position) override {
    if (line == engines::ProgressLine::kFolder) folder_bar.position = position;
  }
  void ShowMessage(const QString& text) override { shown.append(text); }
  void EndRunningState() override {
    com::Uninitialize();  // as the page does: the engine started COM on this thread
    running = false;
  }
  void ShowResults(const QString&, const QStringList& files,
                   const engines::JobOutcome& job_outcome) override {
    shown.append(QString::fromUtf8(kResultsShown));
    listed = files;
    outcome = job_outcome;
  }
  void ReturnToMainPage() override { returned_to_main_page = true; }

  std::atomic<bool> running{true};
  bool closing = false;
  // Called with each status text the engine writes.
  std::function<void(engines::ProgressLine, const QString&)> on_status;
  struct Bar {
    int maximum = -1;  // -1: its range was never set
    int position = 0;
  } folder_bar;
  // What the user saw, in order: each message's text, and kResultsShown.
  QStringList shown;
  QStringList listed;           // the files the results dialog listed
  engines::JobOutcome outcome;  // what the results dialog was told
  bool returned_to_main_page = false;
};
