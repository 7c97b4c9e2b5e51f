#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// True on the thread that owns the widgets (the one that made the QApplication), and when
// there is no application object yet.
bool IsUiThread();

namespace detail {
// Runs `call` on the UI thread and waits for it; the caller is not the UI thread.
void RunBlockingOnUiThread(const std::function<void()>& call);
}  // namespace detail

// Runs `call` on the UI thread and hands back its result. On the UI thread it calls directly
// (a blocking queued call to one's own thread would deadlock); elsewhere the caller waits.
// An exception thrown by `call` reaches the caller.
template <class Call>
auto OnUiThread(Call&& call) -> std::invoke_result_t<Call&> {
  using Result = std::invoke_result_t<Call&>;
  if (IsUiThread()) return call();
  std::exception_ptr error;
  if constexpr (std::is_void_v<Result>) {
    detail::RunBlockingOnUiThread([&] {
      try {
        call();
      } catch (...) {
        error = std::current_exception();
      }
    });
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<Result> result;
    detail::RunBlockingOnUiThread([&] {
      try {
        result.emplace(call());
      } catch (...) {
        error = std::current_exception();
      }
    });
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

}  // namespace platform
