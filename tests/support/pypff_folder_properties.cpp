/*
 * Lists the properties of a folder tree as pypff, libpff's Python binding, sees them, one line per
 * property. An embedded script opens the file, finds the root subfolder named top and walks it and
 * every subfolder below it, printing each entry of each record set. The C++ side runs the script
 * and returns its output split into lines.
 */
#include "support/pypff_folder_properties.h"

#include <sstream>
#include <stdexcept>

#include "support/run_program.h"

namespace testing_support {
namespace {

// Debian's interpreter: the binding is a Debian package (python3-pypff).
constexpr char kPython[] = "/usr/bin/python3";

// Each line is a JSON-quoted path, a tab, the entry type in four hex digits, a tab, then either
// "text" with a JSON string or the value type and hex bytes. For example, type 3 with bytes 01 00
// 00 00 gives "0003:01000000". With as_ansi, text is passed through cp1252, so characters it
// cannot hold come out as "?".
constexpr char kScript[] = R"(
import json, sys, pypff
top, as_ansi = sys.argv[2], len(sys.argv) > 3
def held(text):
    return text.encode("cp1252", "replace").decode("cp1252") if as_ansi else text
def quoted(text):
    return json.dumps(held(text), ensure_ascii=False)
def value(entry):
    data = entry.data or b""
    if entry.value_type == 0x1F:
        return "text " + quoted(data.decode("utf-16-le").rstrip("\0"))
    if entry.value_type == 0x1E:
        return "text " + quoted(data.decode("cp1252", "replace").rstrip("\0"))
    return "%04X:%s" % (entry.value_type, data.hex())
def walk(folder, path):
    for record_set in folder.record_sets:
        for entry in record_set.entries:
            line = "%s\t%04X\t%s\n" % (quoted(path), entry.entry_type, value(entry))
            sys.stdout.buffer.write(line.encode("utf-8"))
    for i in range(folder.number_of_sub_folders):
        subfolder = folder.get_sub_folder(i)
        walk(subfolder, path + "/" + (subfolder.name or ""))
store = pypff.file()
store.open(sys.argv[1])
root = store.root_folder
for i in range(root.number_of_sub_folders):
    if root.get_sub_folder(i).name == top:
        walk(root.get_sub_folder(i), "/" + top)
)";

}  // namespace

std::vector<std::string> FolderPropertiesByPypff(const std::filesystem::path& pst,
                                                 const std::string& top, bool as_ansi) {
  // The script reads sys.argv[1] as the file and sys.argv[2] as the top folder. Only the count of
  // arguments turns on as_ansi, not the text of the flag.
  std::vector<std::string> argv = {kPython, "-c", kScript, pst.string(), top};
  if (as_ansi) argv.push_back("--as-ansi");
  const ProgramResult result = RunProgram(argv);
  if (result.exit_code != 0)
    throw std::runtime_error("pypff could not read " + pst.string() + ": " + result.err);
  std::vector<std::string> lines;
  std::istringstream in(result.out);
  // Splits on '\n', so a final newline adds no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace testing_support
