#pragma once

// The problems a structural check finds, in the order found.
//
// Invariant: holds at most kMax problems, the first ones found: a badly
// damaged file yields a readable report, not one line per slot.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace pst::ndb {

class ProblemList {
 public:
  static constexpr std::size_t kMax = 200;

  void Add(const std::string& text) {
    if (problems_.size() < kMax) problems_.push_back(text);
  }
  bool empty() const { return problems_.empty(); }
  const std::string& front() const { return problems_.front(); }
  std::vector<std::string> Take() { return std::move(problems_); }

 private:
  std::vector<std::string> problems_;
};

}  // namespace pst::ndb
