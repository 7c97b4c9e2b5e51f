// component_copy_bench: copies a PST file through the store component one
// message at a time, as the split engines do (Items.Add, CopyTo, the two copied
// flags, Save), and prints, measured in the same run, the ratio of its time to
// cp of the same file (target: at most 1.5) and the peak memory.
//
//   component_copy_bench SOURCE

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "com/apartment.h"
#include "com/dispatch_driver.h"
#include "command_line.h"
#include "component/store_component.h"
#include "contract/store_contract.h"
#include "timed_run.h"

namespace {

using com::CallKind;
using com::DispatchDriver;
using com::ParamType;
using com::Variant;
using com::VarType;

// Dispatch identifiers of the store contract the split engines call.
constexpr com::DispId kOpenPstStore = 0x6002001F;
// Dispatch identifiers are looked up on the object they are called on, so kLogoff and kFolders, or
// kName and kItem, can share a value without meeting.
constexpr com::DispId kLogoff = 0x12;
constexpr com::DispId kRootFolder = 0x68;
constexpr com::DispId kName = 0x0;
constexpr com::DispId kItems = 0x11;
constexpr com::DispId kFolders = 0x12;
constexpr com::DispId kItem = 0x0;
constexpr com::DispId kCount = 0x1;
constexpr com::DispId kAdd = 0x4;
constexpr com::DispId kCopyTo = 0x5;
constexpr com::DispId kSave = 0x6;
constexpr com::DispId kSent = 0x38;
constexpr com::DispId kRead = 0x41;

// Reads a property whose value is an object and wraps the returned dispatch pointer in a new
// driver; Items, Folders and RootFolder are all reached this way.
DispatchDriver Get(const DispatchDriver& object, com::DispId id) {
  return DispatchDriver(
      object.InvokeHelper(id, CallKind::kGet, VarType::kDispatch, {}, {}).object());
}

std::int32_t Count(const DispatchDriver& collection) {
  return collection.InvokeHelper(kCount, CallKind::kGet, VarType::kI4, {}, {}).i4();
}

// Collections are counted from 1: callers pass 1 through Count inclusive, and the position goes
// across as a 4-byte integer variant.
DispatchDriver At(const DispatchDriver& collection, std::int32_t position) {
  return DispatchDriver(collection
                            .InvokeHelper(kItem, CallKind::kGet, VarType::kDispatch,
                                          {ParamType::kVariant}, {Variant::I4(position)})
                            .object());
}

// Passes five variant parameters: the path as a UTF-16 string, the format, two Missing ones left
// to the component's defaults, and an integer 1; the reader opens with format 1 and the writer
// with format 2.
DispatchDriver OpenStore(const DispatchDriver& session, const std::filesystem::path& path,
                         std::int32_t format) {
  const std::vector<ParamType> params(5, ParamType::kVariant);
  return DispatchDriver(session
                            .InvokeHelper(kOpenPstStore, CallKind::kMethod, VarType::kDispatch,
                                          params,
                                          {Variant::Bstr(path.u16string()), Variant::I4(format),
                                           Variant::Missing(), Variant::Missing(), Variant::I4(1)})
                            .object());
}

// A put returns nothing, hence the empty result type; the flag goes across as a single boolean
// parameter.
void PutFlag(const DispatchDriver& message, com::DispId id, bool value) {
  message.InvokeHelper(id, CallKind::kPut, VarType::kEmpty, {ParamType::kBool},
                       {Variant::Bool(value)});
}

// One message the way the engines copy it.
void CopyItem(const DispatchDriver& source, const DispatchDriver& target_items) {
  // Add with a Missing argument creates an empty message in the target folder, which CopyTo then
  // fills from the source.
  const DispatchDriver copy(target_items
                                .InvokeHelper(kAdd, CallKind::kMethod, VarType::kDispatch,
                                              {ParamType::kVariant}, {Variant::Missing()})
                                .object());
  source.InvokeHelper(kCopyTo, CallKind::kMethod, VarType::kEmpty, {ParamType::kVariant},
                      {Variant::Object(copy.dispatch())});
  // Both flags are read from the source and put on the copy after CopyTo and before Save, so the
  // one Save writes them with the rest.
  PutFlag(copy, kSent,
          source.InvokeHelper(kSent, CallKind::kGet, VarType::kBool, {}, {}).boolean());
  PutFlag(copy, kRead,
          source.InvokeHelper(kRead, CallKind::kGet, VarType::kBool, {}, {}).boolean());
  copy.InvokeHelper(kSave, CallKind::kMethod, VarType::kEmpty, {}, {});
}

// Copies the folder's items, then each subfolder into a new one of the same name.
int CopyFolder(const DispatchDriver& source, const DispatchDriver& target) {
  // Counts messages only: folders are not added, and each subfolder's total comes back through the
  // recursion.
  int copied = 0;
  const DispatchDriver items = Get(source, kItems);
  const DispatchDriver target_items = Get(target, kItems);
  // n is read once before the loop, and copied is incremented in the loop's step, once per item
  // copied.
  for (std::int32_t i = 1, n = Count(items); i <= n; ++i, ++copied)
    CopyItem(At(items, i), target_items);
  const DispatchDriver folders = Get(source, kFolders);
  const DispatchDriver target_folders = Get(target, kFolders);
  for (std::int32_t i = 1, n = Count(folders); i <= n; ++i) {
    const DispatchDriver folder = At(folders, i);
    // The name comes back as a string variant and is handed unchanged to Folders.Add, whose second
    // argument is left Missing.
    const Variant name = folder.InvokeHelper(kName, CallKind::kGet, VarType::kBstr, {}, {});
    const DispatchDriver added(target_folders
                                   .InvokeHelper(kAdd, CallKind::kMethod, VarType::kDispatch,
                                                 {ParamType::kVariant, ParamType::kVariant},
                                                 {name, Variant::Missing()})
                                   .object());
    copied += CopyFolder(folder, added);
  }
  return copied;
}

// Uses two separate sessions, one reading the source and one writing the copy, and returns the
// number of messages copied.
int CopyThroughComponent(const std::filesystem::path& source, const std::filesystem::path& out) {
  DispatchDriver reader;
  DispatchDriver writer;
  // Throws when either session cannot be created; main catches the error, removes the work
  // directory and exits with 1.
  if (!reader.CreateDispatch(contract::kSessionProgId) ||
      !writer.CreateDispatch(contract::kSessionProgId))
    throw std::runtime_error("the store component is not registered");
  const int copied = CopyFolder(Get(OpenStore(reader, source, 1), kRootFolder),
                                Get(OpenStore(writer, out, 2), kRootFolder));
  // Both sessions log off only after the whole tree is copied; an exception thrown by a call skips
  // them.
  writer.InvokeHelper(kLogoff, CallKind::kMethod, VarType::kEmpty, {}, {});
  reader.InvokeHelper(kLogoff, CallKind::kMethod, VarType::kEmpty, {}, {});
  return copied;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  bench::CommandLine line(argc, argv,
                          "usage: component_copy_bench SOURCE\n"
                          "Times a copy of SOURCE one message at a time through the store "
                          "component\nagainst cp of the same file.\n");
  std::string source;
  while (line.Next()) line.Positional(source, "SOURCE");
  line.Require(!source.empty(), "SOURCE");
  // Naming the work directory after the process id keeps runs made at the same time apart.
  const auto work =
      fs::temp_directory_path() / ("component_copy_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  // COM is initialized and the component registered before any CreateDispatch in the rounds;
  // Uninitialize is reached only when the rounds succeed.
  com::Initialize();
  component::RegisterStoreComponent();

  int copied = 0;
  // Each round deletes the previous copy and times only CopyThroughComponent; exit_code is always
  // 0, since a failure throws instead.
  const auto copy_once = [&] {
    fs::remove(work / "copy.pst");
    const auto start = std::chrono::steady_clock::now();
    copied = CopyThroughComponent(source, work / "copy.pst");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return bench::Timed{.seconds = took.count(), .exit_code = 0};
  };
  std::vector<bench::Timed> timed;
  try {
    timed = bench::FastestRounds(source, work, {copy_once});
  } catch (const std::exception& error) {
    std::cerr << "component_copy_bench: " << error.what() << "\n";
    fs::remove_all(work);
    return 1;
  }
  fs::remove_all(work);
  com::Uninitialize();
  // As used here, FastestRounds returns cp first and then each run given, in order.
  const bench::Timed& cp = timed[0];
  const bench::Timed& copy = timed[1];

  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes; it covers only this
  // process, where the component runs, not cp's child process.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << "component copy of " << copied << " messages " << copy.seconds << " s, cp "
            << cp.seconds << " s\n"
            << "ratio to cp " << copy.seconds / cp.seconds << " (target at most 1.5)\n"
            << "peak memory " << usage.ru_maxrss / 1024.0 << " MB\n";
  return 0;
}
