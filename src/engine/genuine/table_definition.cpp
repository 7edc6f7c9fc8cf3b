#include "engine/genuine/table_definition.h"

#include <algorithm>
#include <set>

#include "engine/genuine/byte_view.h"
#include "engine/genuine/jet_format.h"

namespace engine::genuine {
namespace {

// Where things are in a definition, for Jet 3 and for Jet 4 and ACE.
struct Layout {
  std::size_t rowCount, nextCounter, variableColumns, columnCount, logicalIndexCount,
      physicalIndexCount, physicalEntries;
  std::size_t physicalEntrySize, columnEntrySize;
  std::size_t columnType, columnNumber, columnMisc, columnFlags, columnExtraFlags, columnSize;
  std::size_t nameLengthSize;
  std::size_t physicalIndexSize, physicalColumnsAt, physicalFlagsAt;
  std::size_t logicalIndexSize, logicalPhysicalAt, logicalRelTypeAt, logicalKindAt;
};

constexpr Layout kJet3 = {12, 16, 23, 25, 27, 31, 43, 8,  18, 0, 1, 9,
                          13, 0,  16, 1,  39, 0,  38, 20, 4,  8, 19};
constexpr Layout kJet4 = {
    .rowCount = jet4::kTdefRowCount,
    .nextCounter = jet4::kTdefNextCounter,
    .variableColumns = jet4::kTdefVariableColumns,
    .columnCount = jet4::kTdefColumnCount,
    .logicalIndexCount = jet4::kTdefLogicalIndexCount,
    .physicalIndexCount = jet4::kTdefRealIndexCount,
    .physicalEntries = jet4::kTdefHeaderSize,
    .physicalEntrySize = jet4::kTdefRealIndexCountSize,
    .columnEntrySize = jet4::kTdefColumnSize,
    .columnType = jet4::kColumnTypeAt,
    .columnNumber = jet4::kColumnNumberAt,
    .columnMisc = jet4::kColumnMiscAt,
    .columnFlags = jet4::kColumnFlagsAt,
    .columnExtraFlags = jet4::kColumnExtraFlagsAt,
    .columnSize = jet4::kColumnLengthAt,
    .nameLengthSize = 2,
    .physicalIndexSize = jet4::kTdefRealIndexSize,
    .physicalColumnsAt = jet4::kRealIndexColumnsAt,
    .physicalFlagsAt = jet4::kRealIndexFlagsAt,
    .logicalIndexSize = jet4::kTdefLogicalIndexSize,
    .logicalPhysicalAt = jet4::kLogicalRealIndexAt,
    .logicalRelTypeAt = jet4::kLogicalRelatedTableKindAt,
    .logicalKindAt = jet4::kLogicalKindAt,
};

Status Damaged(const std::string& what) {
  return Status::File("its table definition is damaged: " + what);
}

struct Reading {
  const Layout& at;
  const ByteView& in;
  const TextDecoder& names;
  std::size_t pos = 0;
};

Status ReadName(Reading& r, std::string& name) {
  if (!r.in.Has(r.pos, r.at.nameLengthSize)) return Damaged("a name runs past its end");
  const std::size_t length = r.in.Get(r.pos, r.at.nameLengthSize);
  r.pos += r.at.nameLengthSize;
  if (!r.in.Has(r.pos, length)) return Damaged("a name runs past its end");
  name = r.names.Decode(r.in.At(r.pos), length);
  r.pos += length;
  return Status::Ok();
}

Status ReadColumns(Reading& r, std::size_t count, TableDefinition& def) {
  const Layout& at = r.at;
  for (std::size_t i = 0; i < count; ++i, r.pos += at.columnEntrySize) {
    if (!r.in.Has(r.pos, at.columnEntrySize)) return Damaged("a column runs past its end");
    ColumnDefinition c;
    c.type = static_cast<int>(r.in.Get(r.pos + at.columnType, 1));
    c.number = static_cast<int>(r.in.Get(r.pos + at.columnNumber, 2));
    c.firstMisc = static_cast<int>(r.in.Get(r.pos + at.columnMisc, 1));
    c.secondMisc = static_cast<int>(r.in.Get(r.pos + at.columnMisc + 1, 1));
    c.flags = static_cast<int>(r.in.Get(r.pos + at.columnFlags, 1));
    if (at.columnExtraFlags != 0) {
      c.extraFlags = static_cast<int>(r.in.Get(r.pos + at.columnExtraFlags, 1));
    }
    c.size = static_cast<int>(r.in.Get(r.pos + at.columnSize, 2));
    def.columns.push_back(c);
  }
  for (auto& column : def.columns) ENGINE_RETURN_IF_ERROR(ReadName(r, column.name));
  return Status::Ok();
}

struct PhysicalIndex {
  std::vector<IndexColumnDefinition> columns;
  int flags = 0;
};

Status ReadPhysicalIndexes(Reading& r, std::size_t count, std::vector<PhysicalIndex>& out) {
  for (std::size_t i = 0; i < count; ++i, r.pos += r.at.physicalIndexSize) {
    if (!r.in.Has(r.pos, r.at.physicalIndexSize)) return Damaged("an index runs past its end");
    PhysicalIndex index;
    for (std::size_t slot = 0; slot < kMaxIndexColumns; ++slot) {
      const std::size_t p = r.pos + r.at.physicalColumnsAt + slot * 3;
      const auto number = r.in.Get(p, 2);
      if (number == 0xFFFF) continue;
      index.columns.push_back({static_cast<int>(number), r.in.Get(p + 2, 1) != 0});
    }
    index.flags = static_cast<int>(r.in.Get(r.pos + r.at.physicalFlagsAt, 1));
    out.push_back(std::move(index));
  }
  return Status::Ok();
}

Status ReadLogicalIndexes(Reading& r, std::size_t count, const std::vector<PhysicalIndex>& physical,
                          TableDefinition& def) {
  for (std::size_t i = 0; i < count; ++i, r.pos += r.at.logicalIndexSize) {
    if (!r.in.Has(r.pos, r.at.logicalIndexSize)) return Damaged("an index runs past its end");
    const auto number = r.in.Get(r.pos + r.at.logicalPhysicalAt, 4);
    if (number >= physical.size()) return Damaged("an index names a missing index entry");
    IndexDefinition index;
    index.kind = static_cast<int>(r.in.Get(r.pos + r.at.logicalKindAt, 1));
    index.onOneSide = index.kind == 2 && r.in.Get(r.pos + r.at.logicalRelTypeAt, 1) == 1;
    index.columns = physical[number].columns;
    index.flags = physical[number].flags;
    def.indexes.push_back(std::move(index));
  }
  for (auto& index : def.indexes) ENGINE_RETURN_IF_ERROR(ReadName(r, index.name));
  return Status::Ok();
}

}  // namespace

Result<std::vector<std::uint8_t>> JoinDefinitionPages(std::uint32_t page, std::uint64_t pageCount,
                                                      const PageReader& read) {
  std::vector<std::uint8_t> joined;
  std::vector<std::uint8_t> bytes;
  std::set<std::uint32_t> seen;
  while (page != 0) {
    if (page >= pageCount)
      return Damaged("it points at page " + std::to_string(page) + ", past the end of the file");
    if (!seen.insert(page).second) return Damaged("its pages point at each other in a loop");
    if (!read(page, bytes) || bytes.size() < 8 || bytes[0] != kPageTableDefinition) {
      return Damaged("page " + std::to_string(page) + " is no table definition page");
    }
    joined.insert(joined.end(), bytes.begin() + (joined.empty() ? 0 : 8), bytes.end());
    page = LittleEndian(bytes.data() + 4, 4);
  }
  return joined;
}

Result<TableDefinition> ParseTableDefinition(const std::vector<std::uint8_t>& bytes, bool jet3,
                                             const TextDecoder& names) {
  const Layout& at = jet3 ? kJet3 : kJet4;
  const ByteView in(bytes);
  if (!in.Has(0, at.physicalEntries)) return Damaged("it is too short");
  TableDefinition def;
  def.rowCount = in.Get(at.rowCount, 4);
  def.nextCounter = in.Get(at.nextCounter, 4);
  def.variableColumns = static_cast<int>(in.Get(at.variableColumns, 2));
  const std::size_t columns = in.Get(at.columnCount, 2);
  const std::size_t logical = in.Get(at.logicalIndexCount, 4);
  const std::size_t physical = in.Get(at.physicalIndexCount, 4);
  // Every entry takes bytes, so counts beyond the definition's size are damage.
  if (physical > bytes.size() || logical > bytes.size())
    return Damaged("its index counts are impossible");
  Reading r{at, in, names, at.physicalEntries + physical * at.physicalEntrySize};
  ENGINE_RETURN_IF_ERROR(ReadColumns(r, columns, def));
  std::vector<PhysicalIndex> physicalIndexes;
  ENGINE_RETURN_IF_ERROR(ReadPhysicalIndexes(r, physical, physicalIndexes));
  ENGINE_RETURN_IF_ERROR(ReadLogicalIndexes(r, logical, physicalIndexes, def));
  std::stable_sort(
      def.columns.begin(), def.columns.end(),
      [](const ColumnDefinition& a, const ColumnDefinition& b) { return a.number < b.number; });
  return def;
}

}  // namespace engine::genuine
