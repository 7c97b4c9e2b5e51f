/*
 * Keeps the AMap bits of regions in a map keyed by region number, loading each on first use and
 * marking it dirty once Mark, KeepMapPages, Take or StartFresh changes it. Write clears dirty, so
 * after WriteChanged the held regions can be dropped by EvictClean. EvictClean runs only before a
 * region is added, and once 256 are held it drops every clean region at once. A fresh region also
 * gets its deprecated map pages written the first time it is written.
 */
#include "pst/ndb/amap_cache.h"

#include <vector>

namespace pst::ndb {
namespace {

// Once this many regions are held, loading another first drops every clean one; dirty ones always
// stay.
constexpr std::size_t kMaxCleanRegions = 256;

// Each map page takes one page's worth of slots from its own offset, so those bytes are never
// handed out by the allocator.
void MarkMapPagesUsed(std::uint64_t region, AMapBits& bits) {
  for (const MapPage& page : MapPagesOf(region)) {
    MarkSlots(bits, SlotOf(page.ib), SlotsFor(kPageSize), true);
  }
}

}  // namespace

AMapCache::AMapCache(File& file, const Layout& layout) : file_(file), layout_(layout) {}

AMapBits AMapCache::ReadPage(std::uint64_t region) const {
  const auto page = file_.Read(RegionStart(region), kPageSize);
  return ParseAMapPage(layout_, page, RegionStart(region));
}

AMapCache::Region& AMapCache::Load(std::uint64_t region) {
  auto found = loaded_.find(region);
  if (found != loaded_.end()) return found->second;
  // Eviction runs before the insert, so the region about to be returned is never among those
  // dropped.
  EvictClean();
  Region loaded;
  loaded.bits = ReadPage(region);
  return loaded_.emplace(region, loaded).first->second;
}

void AMapCache::EvictClean() {
  if (loaded_.size() < kMaxCleanRegions) return;
  std::erase_if(loaded_, [](const auto& item) { return !item.second.dirty; });
}

void AMapCache::Mark(std::uint64_t region, std::size_t slot, std::size_t count, bool used) {
  Region& state = Load(region);
  MarkSlots(state.bits, slot, count, used);
  state.dirty = true;
}

void AMapCache::KeepMapPages(std::uint64_t region) {
  Region& state = Load(region);
  MarkMapPagesUsed(region, state.bits);
  state.dirty = true;
}

std::size_t AMapCache::Take(std::uint64_t region, std::size_t count, std::size_t alignment,
                            std::size_t from) {
  Region& state = Load(region);
  const std::size_t slot = FindFreeRun(state.bits, count, alignment, from);
  // No run found: the bits and the dirty flag are left as they were.
  if (slot == kSlotsPerRegion) return slot;
  MarkSlots(state.bits, slot, count, true);
  state.dirty = true;
  return slot;
}

const AMapBits& AMapCache::StartFresh(std::uint64_t region) {
  // Starts from all-zero bits, so every slot but the map pages' is free; fresh makes the first
  // Write emit the PMap, FMap and FPMap pages as well.
  Region fresh{.dirty = true, .fresh = true};
  MarkMapPagesUsed(region, fresh.bits);
  EvictClean();
  return loaded_.emplace(region, fresh).first->second.bits;
}

void AMapCache::StartAllFresh(std::uint64_t count) {
  // All held at once and none clean: no eviction to try for each.
  for (std::uint64_t region = 0; region < count; ++region) {
    Region& fresh = loaded_[region];
    fresh.dirty = true;
    fresh.fresh = true;
    MarkMapPagesUsed(region, fresh.bits);
  }
}

void AMapCache::WriteIfFresh(std::uint64_t region) {
  const auto found = loaded_.find(region);
  if (found != loaded_.end() && found->second.fresh) Write(found->first, found->second);
}

void AMapCache::WriteChanged() {
  for (auto& [region, state] : loaded_) {
    if (state.dirty) Write(region, state);
  }
}

void AMapCache::Write(std::uint64_t region, Region& state) {
  // The AMap page is skipped in this loop because it is written just below, from the bits.
  if (state.fresh) {
    for (const MapPage& page : MapPagesOf(region)) {
      if (page.type != PageType::kAllocationMap) {
        file_.Write(page.ib, SerializeFilledMapPage(layout_, page.type, page.ib));
      }
    }
  }
  file_.Write(RegionStart(region), SerializeAMapPage(layout_, state.bits, RegionStart(region)));
  // Clearing both flags makes the region evictable and keeps the fixed pages from being written
  // again.
  state.dirty = false;
  state.fresh = false;
}

}  // namespace pst::ndb
