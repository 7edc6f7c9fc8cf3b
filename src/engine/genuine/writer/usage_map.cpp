#include "engine/genuine/writer/usage_map.h"

#include "engine/genuine/jet_format.h"

namespace engine::genuine::writer {
namespace {

using jet4::kInlineMapPages;
using jet4::kMapPagePages;

void SetBit(Bytes& bytes, std::size_t at, std::size_t bit) {
  bytes[at + bit / 8] = static_cast<std::uint8_t>(bytes[at + bit / 8] | (1u << (bit % 8)));
}

Bytes InlineRow(std::uint32_t start) {
  Bytes row(jet4::kMapRowSize, 0);
  row[0] = jet4::kMapInline;
  PutU32(row, 1, start);
  return row;
}

Bytes MapPage() {
  Bytes page(jet4::kPageSize, 0);
  page[0] = kPageUsageMap;
  page[1] = 0x01;
  return page;
}

// A reference map over pages [0, blocks * kMapPagePages): `isSet(page)`
// tells which bits are on. A block with no bit on gets no bitmap page unless
// `everyBlock` asks for one.
template <typename IsSet>
UsageMap ReferenceMap(std::size_t blocks, bool everyBlock, PageAllocator& allocator, IsSet isSet) {
  UsageMap map;
  map.row.assign(jet4::kMapRowSize, 0);
  map.row[0] = jet4::kMapReference;
  for (std::size_t block = 0; block < blocks && block < jet4::kReferenceMapSlots; ++block) {
    UsageMapPage page{0, MapPage()};
    bool any = false;
    for (std::size_t bit = 0; bit < kMapPagePages; ++bit) {
      if (isSet(block * kMapPagePages + bit)) {
        SetBit(page.bytes, jet4::kMapPageBitmapStart, bit);
        any = true;
      }
    }
    if (!any && !everyBlock) continue;
    page.number = allocator.Allocate();
    PutU32(map.row, 1 + 4 * block, page.number);
    map.pages.push_back(std::move(page));
  }
  return map;
}

}  // namespace

UsageMap BuildUsageMap(const std::vector<std::uint32_t>& pages, PageAllocator& allocator) {
  UsageMap map;
  if (pages.empty()) {
    map.row = InlineRow(0);
    return map;
  }
  const std::uint32_t start = pages.front() / 8 * 8;
  if (pages.back() - start < kInlineMapPages) {
    map.row = InlineRow(start);
    for (std::uint32_t p : pages) SetBit(map.row, 5, p - start);
    return map;
  }
  std::vector<bool> owned(pages.back() + 1, false);
  for (std::uint32_t p : pages) owned[p] = true;
  const std::size_t blocks = pages.back() / kMapPagePages + 1;
  return ReferenceMap(blocks, false, allocator,
                      [&](std::size_t page) { return page < owned.size() && owned[page]; });
}

UsageMap BuildGlobalUsageMap(std::uint32_t pageCount, PageAllocator& allocator) {
  if (pageCount <= kInlineMapPages) {
    UsageMap map;
    map.row = InlineRow(0);
    for (std::uint32_t p = pageCount; p < kInlineMapPages; ++p) SetBit(map.row, 5, p);
    return map;
  }
  // The map's own pages come after the pages it describes; each is in use too.
  const std::size_t blocks = (pageCount + jet4::kReferenceMapSlots) / kMapPagePages + 1;
  const std::uint32_t firstFree = pageCount + static_cast<std::uint32_t>(blocks);
  return ReferenceMap(blocks, true, allocator, [&](std::size_t page) { return page >= firstFree; });
}

Bytes UsageMapDataPage(const std::vector<Bytes>& rows, std::uint32_t owner) {
  Bytes page(jet4::kPageSize, 0);
  page[0] = kPageData;
  page[1] = 0x01;
  PutU32(page, jet4::kDataOwner, owner);
  std::size_t end = jet4::kPageSize;
  std::size_t free = jet4::kDataInitialFree;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    end -= rows[i].size();
    std::copy(rows[i].begin(), rows[i].end(), page.begin() + static_cast<std::ptrdiff_t>(end));
    PutU16(page, jet4::kDataRowTable + 2 * i, static_cast<std::uint32_t>(end));
    free -= rows[i].size() + 2;
  }
  PutU16(page, jet4::kDataFreeSpace, static_cast<std::uint32_t>(free));
  PutU16(page, jet4::kDataRowCount, static_cast<std::uint32_t>(rows.size()));
  return page;
}

}  // namespace engine::genuine::writer
