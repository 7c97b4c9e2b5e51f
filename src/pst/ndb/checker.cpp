#include "pst/ndb/checker.h"

#include <algorithm>
#include <set>

#include "pst/ndb/amap_page.h"
#include "pst/ndb/block_references.h"
#include "pst/ndb/density_list.h"
#include "pst/ndb/problem_list.h"
#include "pst/ndb/used_extents.h"

namespace pst::ndb {
namespace {

// A file may end inside its last region (files of other writers do).
std::uint64_t RegionCount(std::uint64_t file_eof) {
  return file_eof > kFirstAMapOffset ? (file_eof - kFirstAMapOffset + kRegionSize - 1) / kRegionSize
                                     : 0;
}

// Reports where the AMap page at `ib` marks slots otherwise than expected.
void CompareMaps(std::uint64_t ib, const AMapBits& expected, const AMapBits& actual,
                 bool report_waste, ProblemList& problems) {
  std::size_t unmarked = 0;
  std::size_t leaked = 0;
  for (std::size_t slot = 0; slot < kSlotsPerRegion; ++slot) {
    const bool used = SlotUsed(expected, slot);
    if (used && !SlotUsed(actual, slot)) ++unmarked;
    if (!used && SlotUsed(actual, slot)) ++leaked;
  }
  const std::string where = "AMap page at " + Hex(ib);
  if (unmarked > 0)
    problems.Add(where + " marks " + std::to_string(unmarked) + " used slots as free");
  if (leaked > 0 && report_waste)
    problems.Add(where + " marks " + std::to_string(leaked) + " unused slots as allocated");
}

class Checker {
 public:
  Checker(Database::Impl& impl, bool report_waste)
      : impl_(impl), layout_(impl.layout), report_waste_(report_waste) {}

  std::vector<std::string> Run() {
    CheckHeader();
    WalkTree(PageType::kNodeBTree, impl_.header.root.nbt);
    WalkTree(PageType::kBlockBTree, impl_.header.root.bbt);
    AddBlockExtents();
    CheckBlocks();
    CountReferences();
    CheckAllocationMaps();
    CheckDensityList();
    return problems_.Take();
  }

  void Problem(const std::string& text) { problems_.Add(text); }

  void CheckHeader() {
    try {
      ParseHeader(impl_.file->Read(0, layout_.header_size));
    } catch (const Error& error) {
      Problem(error.what());
    }
    // A longer file is sound: a writer stopped mid-commit leaves blocks past the end.
    if (impl_.header.root.file_eof > impl_.file->size()) {
      Problem("ROOT ibFileEof " + Hex(impl_.header.root.file_eof) +
              " is past the end of the file " + Hex(impl_.file->size()));
    }
  }

  // Visits every page once: a page reached twice means the tree loops or shares.
  void WalkTree(PageType type, const BlockRef& root) {
    struct Pending {
      BlockRef ref;
      int level;                // expected, -1 for the root
      std::uint64_t low, high;  // keys allowed below: [low, high)
    };
    std::vector<Pending> stack{{root, -1, 0, ~std::uint64_t{0}}};
    while (!stack.empty()) {
      const Pending at = stack.back();
      stack.pop_back();
      const std::string where = std::string(PageTypeName(type)) + " at " + Hex(at.ref.ib);
      if (!seen_pages_.insert(at.ref.ib).second) {
        Problem(where + " is reached twice");
        continue;
      }
      std::shared_ptr<const BTreePage> page;
      try {
        page = impl_.ReadPage(type, at.ref);
      } catch (const Error& error) {
        Problem(error.what());
        continue;
      }
      extents_.Add(at.ref.ib, kPageSize, where);
      if (at.level >= 0 && page->level != at.level) Problem(where + " has cLevel out of order");
      std::vector<std::uint64_t> keys;
      if (page->level > 0) {
        for (const BTreeChild& child : page->children) keys.push_back(child.key);
      } else if (type == PageType::kNodeBTree) {
        for (const NodeEntry& node : page->nodes) {
          keys.push_back(node.nid);
          nodes_.push_back(node);
        }
      } else {
        for (const BlockEntry& block : page->blocks) {
          keys.push_back(block.bid);
          blocks_.push_back(block);
        }
      }
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i] <= keys[i - 1]) Problem(where + " has keys out of order");
        if (keys[i] < at.low || keys[i] >= at.high)
          Problem(where + " has a key outside its parent's range");
      }
      if (page->level == 0) continue;
      for (std::size_t i = 0; i < page->children.size(); ++i) {
        const std::uint64_t high = i + 1 < keys.size() ? keys[i + 1] : at.high;
        stack.push_back({page->children[i].ref, page->level - 1, keys[i], high});
      }
    }
  }

  // Where the trees' pages and blocks lie; throws kCorrupt when the trees
  // cannot be walked, as nothing sound can be built on them.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> UsedSpace() {
    WalkTree(PageType::kNodeBTree, impl_.header.root.nbt);
    WalkTree(PageType::kBlockBTree, impl_.header.root.bbt);
    AddBlockExtents();
    if (!problems_.empty()) {
      throw Error(ErrorKind::kCorrupt,
                  "the allocation maps cannot be rebuilt: " + problems_.front());
    }
    return extents_.Spans();
  }

 private:
  void AddBlockExtents() {
    for (const BlockEntry& block : blocks_) {
      extents_.Add(block.ib, BlockDiskSize(layout_, block.size), "block " + Hex(block.bid));
    }
  }

  void CheckBlocks() {
    std::sort(blocks_.begin(), blocks_.end(),
              [](const BlockEntry& a, const BlockEntry& b) { return a.bid < b.bid; });
    for (const BlockEntry& block : blocks_) {
      if (block.bid >= impl_.header.next_block_bid) {
        Problem("block " + Hex(block.bid) + " is not below HEADER bidNextB");
      }
      try {
        impl_.ReadStoredBlock(block);
      } catch (const Error& error) {
        Problem(error.what());
      }
    }
  }

  // Runs after CheckBlocks, which sorts the blocks by bid.
  void CountReferences() {
    BlockReferences references(impl_, blocks_, problems_);
    for (const NodeEntry& node : nodes_) references.CountFrom(node);
    for (const BlockEntry& block : blocks_) {
      const std::uint32_t found = references.count(block.bid);
      if (found == 0) {
        if (report_waste_) Problem("block " + Hex(block.bid) + " is referenced by nothing");
      } else if (block.ref_count < found) {
        Problem("block " + Hex(block.bid) + " has cRef " + std::to_string(block.ref_count) +
                " but " + std::to_string(found) + " references");
      }
    }
  }

  // Time and memory go with what the file holds, not with the size its header
  // claims: map pages are placed region by region rather than listed, and a
  // run of regions the file holds nothing in (a sparse file) is passed over
  // at once.
  void CheckAllocationMaps() {
    const std::uint64_t regions = RegionCount(impl_.header.root.file_eof);
    const bool maps_valid = impl_.header.root.amap_valid == kAMapValid;
    extents_.Sort();
    std::uint64_t free_slots = 0;
    for (std::uint64_t region = 0; region < regions; ++region) {
      const std::uint64_t start = RegionStart(region);
      if (extents_.next() >= start + kRegionSize) {
        const std::uint64_t empty_end = std::min(EmptyRegionsEnd(region, extents_.next()), regions);
        if (empty_end > region + 1) {
          if (maps_valid)
            Problem("the file holds nothing in regions " + std::to_string(region) + " to " +
                    std::to_string(empty_end - 1) + ", where its allocation maps should be");
          region = empty_end - 1;
          continue;
        }
      }
      const AMapBits expected = extents_.MarkRegion(region, problems_);
      // Maps marked not valid are being rewritten or were left so by a
      // writer that stopped; readers ignore them and writers rebuild them.
      if (!maps_valid) continue;
      AMapBits actual;
      try {
        actual = ParseAMapPage(layout_, impl_.file->Read(start, kPageSize), start);
      } catch (const Error& error) {
        Problem(error.what());
        continue;
      }
      free_slots += FreeSlots(actual);
      CompareMaps(start, expected, actual, report_waste_, problems_);
    }
    extents_.ReportUnmarked(problems_);
    if (maps_valid && impl_.header.root.amap_free != free_slots * kBlockAlignment) {
      Problem("ROOT cbAMapFree " + Hex(impl_.header.root.amap_free) +
              " does not match the AMap pages (" + Hex(free_slots * kBlockAlignment) + ")");
    }
  }

  // The first region from `region` on that holds data or an extent starting
  // at `next_extent`: the regions before it are holes in a sparse file.
  std::uint64_t EmptyRegionsEnd(std::uint64_t region, std::uint64_t next_extent) {
    const std::uint64_t resume = std::min(impl_.file->NextData(RegionStart(region)), next_extent);
    return resume < RegionStart(region) + kPageSize ? region
                                                    : (resume - kFirstAMapOffset) / kRegionSize;
  }

  void CheckDensityList() {
    if (impl_.header.root.amap_valid != kAMapValid) return;  // rewritten with the maps
    DensityList list;
    try {
      const auto page = impl_.file->Read(kDensityListOffset, kPageSize);
      // Files of Outlook before 2007 have no density list: the page is all zeros.
      if (std::all_of(page.begin(), page.end(), [](std::byte b) { return b == std::byte{0}; }))
        return;
      list = ParseDensityList(layout_, page);
    } catch (const Error& error) {
      Problem(error.what());
      return;
    }
    const std::uint64_t regions = RegionCount(impl_.header.root.file_eof);
    std::set<std::uint32_t> seen;
    for (const auto& [region, free] : list.entries) {
      if (region >= regions) Problem("density list names a region past the end of the file");
      if (!seen.insert(region).second) Problem("density list names a region twice");
      if (free > kSlotsPerRegion)
        Problem("density list gives a region more free slots than it has");
    }
  }

  Database::Impl& impl_;
  const Layout& layout_;
  bool report_waste_;
  ProblemList problems_;
  std::set<std::uint64_t> seen_pages_;
  std::vector<NodeEntry> nodes_;
  std::vector<BlockEntry> blocks_;
  UsedExtents extents_;
};

}  // namespace

std::vector<std::pair<std::uint64_t, std::uint64_t>> UsedSpace(Database::Impl& impl) {
  return Checker(impl, false).UsedSpace();
}

std::vector<std::string> CheckStructure(Database::Impl& impl, bool report_waste) {
  return Checker(impl, report_waste).Run();
}

std::vector<std::string> Database::Check(bool report_waste) const {
  // The committed state, as a fresh reader sees it.
  try {
    return CheckStructure(*Open(path())->impl_, report_waste);
  } catch (const Error& error) {
    if (error.kind() == ErrorKind::kIo) throw;
    return {error.what()};
  }
}

}  // namespace pst::ndb
