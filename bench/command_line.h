#pragma once

// The benchmarks' command lines: --help prints the usage and exits with 0; an
// unknown option, a missing value or a missing argument prints one line and the
// usage on standard error and exits with 2. Parse before anything needs
// cleaning up. Header-only.
//
//   bench::CommandLine line(argc, argv, kUsage);
//   while (line.Next()) { if (line.Is("--size")) size = line.Value(); else line.Positional(out,
//   "OUT"); }

#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>

namespace bench {

class CommandLine {
 public:
  CommandLine(int argc, char** argv, std::string usage)
      : argc_(argc), argv_(argv), usage_(std::move(usage)) {}

  // Moves to the next argument; false after the last.
  bool Next() {
    if (++at_ >= argc_) return false;
    if (Is("--help") || Is("-h")) {
      std::cout << usage_;
      std::exit(0);
    }
    return true;
  }

  bool Is(const char* option) const { return current() == option; }

  // The value after the current option.
  std::string Value() {
    if (at_ + 1 >= argc_) Fail(current() + " needs a value");
    return argv_[++at_];
  }

  // The current option's value as a whole number.
  int Number() {
    const std::string option = current();
    const std::string value = Value();
    std::size_t used = 0;
    try {
      const int number = std::stoi(value, &used);
      if (used == value.size()) return number;
    } catch (const std::exception&) {
      // not a number: refused below
    }
    Fail("not a whole number: " + value + " for " + option);
  }

  // The position of the current option's value among the choices.
  int Choice(std::initializer_list<const char*> choices) {
    const std::string option = current();
    const std::string value = Value();
    int index = 0;
    for (const char* choice : choices) {
      if (value == choice) return index;
      ++index;
    }
    Fail("unknown value " + value + " for " + option);
    return -1;
  }

  // Takes the current argument as the next positional one; refuses an unknown
  // option and one argument too many.
  template <typename T>
  void Positional(T& target, const char* name) {
    if (current().size() > 1 && current()[0] == '-') Fail("unknown option " + current());
    if (!target.empty()) Fail("unexpected argument " + current() + " after " + name);
    target = current();
  }

  void Require(bool present, const char* name) {
    if (!present) Fail(std::string("missing ") + name);
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    std::cerr << argv_[0] << ": " << problem << "\n" << usage_;
    std::exit(2);
  }

 private:
  std::string current() const { return argv_[at_]; }

  int argc_;
  char** argv_;
  std::string usage_;
  int at_ = 0;
};

}  // namespace bench
