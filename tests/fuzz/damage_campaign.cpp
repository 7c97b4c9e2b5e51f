// A campaign of damaged files against the reader, the checker and pstcopy:
// each round writes a small store, does one to three kinds of damage to it
// (pst_damage.h: blind and structure-aware) and judges what the engine makes of
// it. Anything but a pst::Error escaping, a crash or a sanitizer report is a
// finding too. Damaged files that found something are kept for a fixture.
//
//   damage_campaign SECONDS [SEED] [FINDINGS_FOLDER]
//
// Exit code 0 when nothing was found, 1 otherwise.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "support/pst_damage.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DamageKinds;

// Damages a fresh store; returns the kinds done, in order.
std::string DamageOneFile(const fs::path& file, std::mt19937& random) {
  const auto format = random() % 2 ? pst::Format::kUnicode : pst::Format::kAnsi;
  const auto facts = testing_support::MakeDamageSource(file, format);
  std::string done;
  for (int count = 1 + static_cast<int>(random() % 3); count > 0; --count) {
    const auto& kind = DamageKinds()[random() % DamageKinds().size()];
    try {
      kind.apply(file, facts, random);
      done += std::string(done.empty() ? "" : "+") + kind.name;
    } catch (const pst::Error&) {
      // Damage done before may leave nothing this kind can find: go on without it.
    }
    // Writing to a file claiming terabytes would load maps for all of them.
    if (std::string(kind.name) == "ClaimsTerabytes") break;
  }
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: damage_campaign SECONDS [SEED] [FINDINGS_FOLDER]\n";
    return 2;
  }
  const auto budget = std::chrono::seconds(std::stoi(argv[1]));
  const unsigned seed =
      argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : std::random_device()();
  const fs::path findings_folder = argc > 3 ? argv[3] : "damage-findings";
  std::mt19937 random(seed);
  const auto start = std::chrono::steady_clock::now();
  int files = 0, found = 0;
  while (std::chrono::steady_clock::now() - start < budget) {
    testing_support::TempDir work;
    const fs::path file = work.path() / "damaged.pst";
    const std::string kinds = DamageOneFile(file, random);
    ++files;
    const auto findings = testing_support::DamageFindings(file);
    if (findings.empty()) continue;
    ++found;
    fs::create_directories(findings_folder);
    const fs::path kept = findings_folder / (std::to_string(seed) + "-" + std::to_string(files) +
                                             "-" + kinds + ".pst");
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
    std::cout << kept.string() << ":\n";
    for (const auto& finding : findings) std::cout << "  " << finding << "\n";
  }
  std::cout << "damage campaign: seed " << seed << ", " << files << " damaged files, " << found
            << " with findings\n";
  return found == 0 ? 0 : 1;
}
