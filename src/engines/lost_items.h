#pragma once

// Items the copiers sent that never reached the new file. The store wrappers
// swallow a failed save (an ANSI file at its size limit, a full disk), so the
// closed file is read back and its folders counted: a job that lost items
// must not end as if it had copied them all.

#include <map>

#include <QString>

namespace engines {

class JobPage;

class LostItems {
 public:
  // The tally of items sent into the folder at target_path of the file being made.
  int& TriedIn(const QString& target_path) { return tried_[target_path]; }

  // Opens the closed new file and adds the items sent into it that are not
  // there; the next file starts its own tally.
  void CountIn(const QString& path, const QString& password);

  int count() const { return lost_; }
  // The items sent that arrived, over every file counted so far.
  int copied() const { return copied_; }

  // Tells the user how many items could not be copied, if any.
  void Report(JobPage& page) const;

 private:
  std::map<QString, int> tried_;
  int lost_ = 0;
  int copied_ = 0;
};

}  // namespace engines
