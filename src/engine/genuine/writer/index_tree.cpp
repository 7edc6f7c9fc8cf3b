#include "engine/genuine/writer/index_tree.h"

#include <algorithm>

#include "engine/genuine/jet_format.h"

namespace engine::genuine::writer {
namespace {

// One entry on a page: its key, the row it points at and, on intermediate
// pages, the page below.
struct PageEntry {
  const std::uint8_t* key = nullptr;
  std::uint32_t keyLength = 0;
  std::uint32_t row = 0;
  std::uint32_t child = 0;
};

// One level of the tree: the leaves read the sorted entries in place; the
// levels above hold one entry a page below.
struct Level {
  const IndexEntries* leaves = nullptr;
  std::vector<PageEntry> nodes;
  bool leaf = true;

  std::size_t size() const { return leaves != nullptr ? leaves->size() : nodes.size(); }
  PageEntry operator[](std::size_t i) const {
    if (leaves == nullptr) return nodes[i];
    const IndexEntries::Entry& e = (*leaves)[i];
    return {leaves->Key(e), e.keyLength, e.row, 0};
  }
};

std::size_t CommonPrefix(const PageEntry& a, const PageEntry& b) {
  const std::size_t n = std::min(a.keyLength, b.keyLength);
  std::size_t i = 0;
  while (i < n && a.key[i] == b.key[i]) ++i;
  return i;
}

std::size_t EntrySize(const PageEntry& e, bool leaf) { return e.keyLength + 4 + (leaf ? 0 : 4); }

// Splits a level's entries into pages: [begin, end) ranges that each fit.
std::vector<std::pair<std::size_t, std::size_t>> SplitIntoPages(const Level& level) {
  std::vector<std::pair<std::size_t, std::size_t>> pages;
  std::size_t begin = 0;
  while (begin < level.size()) {
    std::size_t total = EntrySize(level[begin], level.leaf);
    std::size_t prefix = level[begin].keyLength;
    std::size_t end = begin + 1;
    while (end < level.size()) {
      const PageEntry& e = level[end];
      const std::size_t newPrefix = std::min(prefix, CommonPrefix(level[begin], e));
      const std::size_t count = end - begin + 1;
      const std::size_t sum = total + EntrySize(e, level.leaf);
      // The first entry is stored whole, every other one without the prefix.
      const std::size_t stored = sum - (count - 1) * newPrefix;
      if (stored > jet4::kIndexEntrySpace) break;
      total = sum;
      prefix = newPrefix;
      ++end;
    }
    pages.emplace_back(begin, end);
    begin = end;
  }
  return pages;
}

void AppendEntry(Bytes& page, std::size_t& at, const PageEntry& e, std::size_t prefix, bool leaf) {
  // The key bytes after the prefix, then the row pointer big-endian (3-byte
  // page, 1-byte row), then the page below.
  Bytes whole(e.key, e.key + e.keyLength);
  whole.push_back(static_cast<std::uint8_t>((e.row >> 24) & 0xFF));
  whole.push_back(static_cast<std::uint8_t>((e.row >> 16) & 0xFF));
  whole.push_back(static_cast<std::uint8_t>((e.row >> 8) & 0xFF));
  whole.push_back(static_cast<std::uint8_t>(e.row & 0xFF));
  if (!leaf) {
    for (int shift = 24; shift >= 0; shift -= 8)
      whole.push_back(static_cast<std::uint8_t>((e.child >> shift) & 0xFF));
  }
  std::copy(whole.begin() + static_cast<std::ptrdiff_t>(prefix), whole.end(),
            page.begin() + static_cast<std::ptrdiff_t>(at));
  at += whole.size() - prefix;
}

Bytes IndexPage(const Level& level, std::size_t begin, std::size_t end, std::uint32_t owner,
                std::uint32_t previous, std::uint32_t next) {
  Bytes page(jet4::kPageSize, 0);
  page[0] = level.leaf ? kPageIndexLeaf : kPageIndexNode;
  page[1] = 0x01;
  PutU32(page, jet4::kIndexOwner, owner);
  PutU32(page, jet4::kIndexPrevious, previous);
  PutU32(page, jet4::kIndexNext, next);
  std::size_t prefix = 0;
  if (end > begin) {
    prefix = CommonPrefix(level[begin], level[end - 1]);
    prefix = std::min<std::size_t>(prefix, level[begin].keyLength);
  }
  PutU16(page, jet4::kIndexPrefixLength, static_cast<std::uint32_t>(prefix));
  std::size_t at = jet4::kIndexEntries;
  for (std::size_t i = begin; i < end; ++i) {
    AppendEntry(page, at, level[i], i == begin ? 0 : prefix, level.leaf);
    // The bitmap marks where each entry ends, counted from the first entry.
    const std::size_t bit = at - jet4::kIndexEntries;
    page[jet4::kIndexEntryMask + bit / 8] =
        static_cast<std::uint8_t>(page[jet4::kIndexEntryMask + bit / 8] | (1u << (bit % 8)));
  }
  PutU16(page, jet4::kIndexFreeSpace, static_cast<std::uint32_t>(jet4::kPageSize - at));
  return page;
}

}  // namespace

Result<WrittenIndex> WriteIndexTree(const IndexEntries& entries, std::uint32_t owner,
                                    PageAllocator& allocator, const PageWriter& write) {
  Level level;
  level.leaves = &entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].keyLength + 8u > jet4::kIndexEntrySpace)
      return Status::Internal("An index key is too long.");
  }
  WrittenIndex written;
  while (true) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges = SplitIntoPages(level);
    if (ranges.empty()) ranges.emplace_back(0, 0);
    std::vector<std::uint32_t> numbers;
    for (std::size_t i = 0; i < ranges.size(); ++i) numbers.push_back(allocator.Allocate());
    Level above;
    above.leaf = false;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      const std::uint32_t previous = i > 0 ? numbers[i - 1] : 0;
      const std::uint32_t next = i + 1 < ranges.size() ? numbers[i + 1] : 0;
      ENGINE_RETURN_IF_ERROR(write(
          numbers[i], IndexPage(level, ranges[i].first, ranges[i].second, owner, previous, next)));
      written.pages.push_back(numbers[i]);
      if (ranges[i].second > ranges[i].first) {
        PageEntry last = level[ranges[i].second - 1];
        last.child = numbers[i];
        above.nodes.push_back(last);
      }
    }
    if (ranges.size() == 1) {
      written.rootPage = numbers.front();
      break;
    }
    level = std::move(above);
  }
  std::sort(written.pages.begin(), written.pages.end());
  return written;
}

}  // namespace engine::genuine::writer
