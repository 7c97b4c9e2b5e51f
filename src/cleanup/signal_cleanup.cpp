/*
 * Keeps a fixed table of file names for a signal handler to delete. The constructor publishes the
 * object through an atomic pointer and installs one handler for SIGINT, SIGTERM and SIGHUP. Add
 * and Remove claim and free slots through a three-state flag. The handler unlinks each slot in the
 * holding state, then re-raises the signal with its default action.
 */
#include "cleanup/signal_cleanup.h"

#include <unistd.h>

#include <cassert>
#include <cstring>
#include <string>

namespace cleanup {
namespace {

// The one living SignalCleanup, for the handler: signals reach no object.
std::atomic<SignalCleanup*> installed{nullptr};

}  // namespace

SignalCleanup::SignalCleanup() {
  assert(installed.load() == nullptr);
  installed = this;
  struct sigaction action {};
  action.sa_handler = &SignalCleanup::OnSignal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
}

SignalCleanup::~SignalCleanup() {
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  installed = nullptr;
}

void SignalCleanup::Add(const std::filesystem::path& name) {
  const std::string text = name.string();
  // A name that would not fit with its terminator is skipped, so the memcpy below always fits the
  // slot.
  if (text.size() >= PATH_MAX) return;
  for (Slot& slot : slots_) {
    int free = 0;
    if (!slot.state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(slot.name, text.c_str(), text.size() + 1);
    slot.state = 2;
    return;
  }
}

void SignalCleanup::Remove(const std::filesystem::path& name) {
  const std::string text = name.string();
  for (Slot& slot : slots_) {
    int holding = 2;
    if (slot.state.load() != 2 || std::strcmp(slot.name, text.c_str()) != 0) continue;
    if (slot.state.compare_exchange_strong(holding, 1)) slot.state = 0;
    return;
  }
}

void SignalCleanup::OnSignal(int signal) {
  if (SignalCleanup* cleanup = installed.load()) {
    for (Slot& slot : cleanup->slots_)
      if (slot.state.load() == 2) ::unlink(slot.name);
  }
  // Ended by the signal itself, as the process would have been.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace cleanup
