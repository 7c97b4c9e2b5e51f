#pragma once

// Removes the hidden names of files still being written when SIGINT, SIGTERM
// or SIGHUP ends the process, then lets the signal end it as it would have.
// A program or tool makes one, for as long as it writes new files, and hands
// it to the engine (pst::CreateOptions::temporary_names). What the handler
// does is async-signal-safe: it reads fixed slots and calls unlink().

#include <atomic>
#include <climits>
#include <csignal>
#include <filesystem>

#include "pst/temporary_names.h"

namespace cleanup {

class SignalCleanup final : public pst::TemporaryNames {
 public:
  // Installs the handlers. Requires: no other SignalCleanup lives.
  SignalCleanup();
  // Restores the handlers there were.
  ~SignalCleanup() override;
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // A name beyond the slots (a program writes few files at once) is not
  // removed by a signal, as before.
  void Add(const std::filesystem::path& name) override;
  void Remove(const std::filesystem::path& name) override;

 private:
  static void OnSignal(int signal);

  static constexpr int kSlots = 16;
  struct Slot {
    // 0 free, 1 being changed, 2 holding a name the handler may remove.
    std::atomic<int> state{0};
    char name[PATH_MAX];
  };
  Slot slots_[kSlots];
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[3];
};

}  // namespace cleanup
