#pragma once

// Items the copiers sent that never reached the new file. The store wrappers
// swallow a failed save (an ANSI file at its size limit, a full disk), so the
// closed file is read back and its folders counted: a job that lost items
// must not end as if it had copied them all. Why a file took no more is kept
// too: nothing more is sent into it, and the user is told the real cause.

#include <map>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "engines/unreachable_folders.h"
#include "store/write_refusal.h"

namespace engines {

class JobPage;

class LostItems {
 public:
  // The tally of items sent into the folder at target_path of the file being made.
  int& TriedIn(const QString& target_path) { return tried_[target_path]; }

  // The file being made refused a write because it takes no more.
  void NoteRefusal(WriteRefusal refusal);
  // Items meant for the file being made are counted as lost, not sent: it
  // refused a write, or the disk is full.
  bool file_refused() const { return file_refused_ || disk_full(); }
  // The job's disk is full: no further file is begun.
  bool disk_full() const { return cause_ == WriteRefusal::kDiskFull; }

  // Opens the closed new file and adds the items sent into it that are not
  // there; the next file starts its own tally (and may take items again).
  void CountIn(const QString& path, const QString& password);
  // CountIn for a file that reaches its path only once every object of its
  // session is let go (a file whose log-off failed): counted by CountDeferred.
  void CountLater(const QString& path, const QString& password);
  void CountDeferred();

  // Items the job meant to copy that it never sent to any file.
  void AddUnsent(int count) { lost_ += count; }
  // Selected folders a look-up by path cannot reach: their items were never sent.
  void AddUnreachable(UnreachableFolders folders) { unreachable_ = std::move(folders); }
  // A selected folder whose new file could not be made (`reason`): it was
  // passed over, and its items were never sent.
  void AddPassedOver(const QString& folder_path, const QString& reason, int items);

  // An item was saved with '?' for characters the new file's code page cannot hold.
  void NoteLostCharacters() { ++lost_characters_; }
  // Folders were made whose names were saved with '?' so.
  void NoteFolderNamesLostCharacters(int count) { folder_names_lost_characters_ += count; }

  int count() const { return lost_ + unreachable_.items + passed_over_items_; }
  int lost_characters() const { return lost_characters_; }
  // The items sent that arrived, over every file counted so far.
  int copied() const { return copied_; }

  // Tells the user how many items could not be copied and why (a full disk
  // named by the job's output folder, the ANSI format's limit), and how many
  // lost characters, if any; items of unreachable folders with their cause;
  // the folders passed over, each with its reason, in one message.
  void Report(JobPage& page, const QString& output_dir) const;

 private:
  struct Deferred {
    QString path;
    QString password;
    std::map<QString, int> tried;
  };
  void Count(const QString& path, const QString& password, const std::map<QString, int>& tried);
  QString PassedOverMessage() const;

  QString LostMessage(const QString& output_dir) const;
  QString LostCharactersMessage() const;

  std::map<QString, int> tried_;
  bool file_refused_ = false;
  WriteRefusal cause_ = WriteRefusal::kNone;  // a full disk outweighs the format's limit
  std::vector<Deferred> deferred_;
  UnreachableFolders unreachable_;
  QStringList passed_over_;  // "<folder path>: <reason>", in the job's order
  int passed_over_items_ = 0;
  int lost_ = 0;
  int lost_characters_ = 0;
  int folder_names_lost_characters_ = 0;
  int copied_ = 0;
};

}  // namespace engines
