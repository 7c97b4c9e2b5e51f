/*
 * Hands out file offsets for pages and blocks from regions of kSlotsPerRegion slots of
 * kBlockAlignment bytes each. maps_ holds the slot bits, and summary_ holds each region's free
 * slots and longest free run, which steer Allocate. Allocate tries the current region from hint_,
 * then from its start, then the other roomy regions, and finally a new region from Grow. Free only
 * queues an extent; ReleaseFreed clears it in the maps, and WriteMaps writes the changed maps and
 * extends the file to file_end().
 */
#include "pst/ndb/allocator.h"

#include <algorithm>
#include <set>

#include "pst/error.h"

namespace pst::ndb {
Allocator::Allocator(File& file, const Layout& layout)
    : file_(file), layout_(layout), maps_(file, layout) {}

void Allocator::StartNew() { Grow(); }

void Allocator::Reset(const Root& root) {
  // The count is the regions needed to cover file_eof, rounded up and at least one. An eof one
  // byte past the first region's end gives 2, and an eof at or below kFirstAMapOffset gives 1.
  region_count_ = std::max<std::uint64_t>(
      1, (std::max(root.file_eof, kFirstAMapOffset) - kFirstAMapOffset + kRegionSize - 1) /
             kRegionSize);
  summary_.Reset(region_count_);
  current_ = region_count_ - 1;
  // The last region becomes current, with hint_ at the region's end rather than at a remembered
  // slot.
  hint_ = kSlotsPerRegion;
}

void Allocator::Rebuild(const Root& root,
                        const std::vector<std::pair<std::uint64_t, std::uint64_t>>& used) {
  Reset(root);
  maps_.StartAllFresh(region_count_);  // the deprecated maps are rewritten too
  for (const auto& [ib, size] : used) {
    RequireWithinRegion(ib, static_cast<std::size_t>(size));
    maps_.Mark(RegionOf(ib), SlotOf(ib), SlotsFor(size), true);
  }
  // Summaries are taken only after every used extent is marked.
  for (std::uint64_t region = 0; region < region_count_; ++region)
    summary_.Summarize(region, maps_.Bits(region));
}

void Allocator::Load(const Root& root) {
  Reset(root);
  for (std::uint64_t region = 0; region < region_count_; ++region) {
    try {
      summary_.Summarize(region, maps_.ReadPage(region));
    } catch (const Error&) {
      // A damaged or missing map: leave the region marked full, never reused.
    }
  }
}

void Allocator::Grow() {
  // The region left behind lies past what the last commit wrote, so its maps
  // may be written now, while its map page is likely still in the file's
  // write buffer, rather than as a write of its own at the commit.
  if (region_count_ > 0) maps_.WriteIfFresh(region_count_ - 1);
  const std::uint64_t region = region_count_;
  // An ANSI file refuses a region that would end past kAnsiFileLimit; the error is also kept in
  // size_limit_.
  if (layout_.format == Format::kAnsi && RegionStart(region + 1) > kAnsiFileLimit) {
    size_limit_ = Error(ErrorKind::kLimit,
                        "the ANSI PST file would grow past its 2 GB limit; use a Unicode PST file",
                        At{.offset = RegionStart(region)});
    throw *size_limit_;
  }
  ++region_count_;
  summary_.AddRegion();
  summary_.Summarize(region, maps_.StartFresh(region));
  current_ = region;
  hint_ = 0;
}

std::uint64_t Allocator::TryRegion(std::uint64_t region, std::size_t slots, std::size_t align,
                                   std::size_t from) {
  const std::size_t slot = maps_.Take(region, slots, align, from);
  if (slot == kSlotsPerRegion) {
    // Only a failed search from slot 0 shows the region has no run this long, so only then is its
    // longest run recounted.
    if (from == 0) summary_.SetLongestRun(region, LongestFreeRun(maps_.Bits(region)));
    return 0;
  }
  summary_.SetFreeSlots(region, summary_.free_slots(region) - slots);
  current_ = region;
  // The next search starts right after this run: slot 3 taking 2 slots leaves hint_ at 5.
  hint_ = slot + slots;
  return RegionStart(region) + slot * kBlockAlignment;
}

std::uint64_t Allocator::Allocate(std::size_t size, std::size_t alignment) {
  const std::size_t slots = SlotsFor(size);
  // Converts the alignment to slots: an alignment of 2 * kBlockAlignment gives 2.
  const std::size_t align = alignment / kBlockAlignment;
  if (summary_.longest_run(current_) >= slots) {
    if (std::uint64_t ib = TryRegion(current_, slots, align, hint_)) return ib;
    if (std::uint64_t ib = TryRegion(current_, slots, align, 0)) return ib;
  }
  // The roomy set is copied first, because TryRegion updates summary_ while the loop runs.
  for (std::uint64_t region :
       std::vector<std::uint64_t>(summary_.roomy().begin(), summary_.roomy().end())) {
    // Other regions are tried only when their longest run also covers up to align slots of
    // padding.
    if (region == current_ || summary_.longest_run(region) < slots + align) continue;
    if (std::uint64_t ib = TryRegion(region, slots, align, 0)) return ib;
  }
  Grow();
  const std::uint64_t ib = TryRegion(current_, slots, align, 0);
  // If even a fresh region cannot take the request, the request is larger than a region.
  if (ib == 0) throw Error(ErrorKind::kLimit, "an allocation does not fit a region");
  return ib;
}

void Allocator::RequireWithinRegion(std::uint64_t ib, std::size_t size) const {
  if (ib < kFirstAMapOffset || RegionOf(ib) >= region_count_ ||
      SlotOf(ib) + SlotsFor(size) > kSlotsPerRegion) {
    throw Error(ErrorKind::kCorrupt, "a page or block lies across an allocation map region",
                At{.offset = ib});
  }
}

void Allocator::Free(std::uint64_t ib, std::size_t size) {
  RequireWithinRegion(ib, size);
  pending_.emplace_back(ib, size);
}

void Allocator::ReleaseFreed() {
  std::set<std::uint64_t> touched;
  for (const auto& [ib, size] : pending_) {
    const std::uint64_t region = RegionOf(ib);
    maps_.Mark(region, SlotOf(ib), SlotsFor(size), false);
    touched.insert(region);
  }
  // A damaged tree may have named a map page as its own: maps stay allocated.
  for (std::uint64_t region : touched) maps_.KeepMapPages(region);
  // Summaries are taken after the marks and the kept map pages, so they count only slots now free.
  for (std::uint64_t region : touched) summary_.Summarize(region, maps_.Bits(region));
  pending_.clear();
}

void Allocator::WriteMaps() {
  maps_.WriteChanged();
  file_.Extend(file_end());
}

}  // namespace pst::ndb
