#include "platform/modal_boxes.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/dialog.h"
#include "platform/ui_thread.h"

namespace platform {
namespace {

std::vector<RunningModalBox*> g_boxes;  // innermost last; UI thread only

bool IsOverOrBelow(const Dialog* owner, const Dialog& dialog) {
  for (const Dialog* each = owner; each != nullptr; each = each->owner())
    if (each == &dialog) return true;
  return false;
}

}  // namespace

RunningModalBox::RunningModalBox(Kind kind, const Dialog* owner, std::function<void()> close)
    : is_ground_(kind == Kind::kDialog && g_boxes.empty()),
      owner_(owner),
      close_(std::move(close)) {
  g_boxes.push_back(this);
}

RunningModalBox::~RunningModalBox() { std::erase(g_boxes, this); }

bool HasModalBoxOver(const Dialog& dialog) {
  return std::any_of(g_boxes.begin(), g_boxes.end(), [&](const RunningModalBox* box) {
    return IsOverOrBelow(box->owner(), dialog);
  });
}

void CloseModalBoxesOver(const Dialog& dialog) {
  // Innermost first, so each box's loop can end as soon as control returns to it.
  for (auto box = g_boxes.rbegin(); box != g_boxes.rend(); ++box)
    if (IsOverOrBelow((*box)->owner(), dialog)) (*box)->Close();
}

void OrphanModalBoxesOver(const Dialog& dialog) {
  for (RunningModalBox* box : g_boxes)
    if (box->owner() == &dialog) box->Orphan();
}

void WaitForModalBoxes(const Dialog* dialog, const Dialog* unless_closing) {
  if (IsUiThread()) return;
  const auto still_open = [&] {
    return OnUiThread([&] {
      if (unless_closing != nullptr && unless_closing->IsClosing()) return false;
      if (dialog != nullptr) return HasModalBoxOver(*dialog);
      return std::any_of(g_boxes.begin(), g_boxes.end(),
                         [](const RunningModalBox* box) { return !box->is_ground(); });
    });
  };
  // The user answers at human speed; polling keeps the UI thread free of any lock.
  while (still_open()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace platform
