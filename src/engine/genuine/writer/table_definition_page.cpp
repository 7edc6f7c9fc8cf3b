#include "engine/genuine/writer/table_definition_page.h"

#include "engine/genuine/jet_format.h"
#include "engine/genuine/jet_text.h"

namespace engine::genuine::writer {
namespace {

constexpr std::size_t kContinuationHeader = 8;

void Name(ByteBuffer& b, const std::string& name) { AppendName(name, b.bytes()); }

void Map(ByteBuffer& b, const MapLocation& at) {
  b.U8(at.row);
  b.U24(at.page);
}

void Column(ByteBuffer& b, const PhysicalColumn& c) {
  b.U8(c.type);
  b.U32(jet4::kTableMagic);
  b.U16(c.number);
  b.U16(c.varIndex);
  b.U16(c.number);
  if (c.type == typeNumeric) {
    b.U8(c.precision);
    b.U8(c.scale);
    b.U16(0);
  } else {
    b.U16(c.sortOrder);
    b.U8(0);
    b.U8(c.sortVersion);
  }
  b.U8(c.flags);
  b.U8(c.extraFlags);
  b.U32(0);
  b.U16(c.IsFixed() ? c.fixedOffset : 0);
  b.U16(c.IsLongValue() ? 0 : c.length);
}

void Real(ByteBuffer& b, const RealIndex& index, const TableState::IndexState& state) {
  b.U32(jet4::kIndexMagic);
  for (std::size_t i = 0; i < kMaxIndexColumns; ++i) {
    if (i < index.columns.size()) {
      b.U16(index.columns[i].columnNumber);
      b.U8(index.columns[i].ascending ? 0x01 : 0x00);
    } else {
      b.U16(0xFFFF);
      b.U8(0);
    }
  }
  Map(b, state.pages);
  b.U32(state.rootPage);
  b.U32(0);
  b.U8(index.flags);
  b.Zeros(5);
}

void Logical(ByteBuffer& b, const LogicalIndex& index) {
  b.U32(jet4::kTableMagic);
  b.U32(index.number);
  b.U32(index.realIndex);
  if (index.kind == jet4::kLogicalForeign) {
    b.U8(index.relatedTableKind);
    b.U32(static_cast<std::uint32_t>(index.relatedIndex));
    b.U32(index.relatedTablePage);
    b.U8(index.cascadeUpdates ? 1 : 0);
    b.U8((index.cascadeDeletes ? 1 : 0) | (index.cascadeNull ? 2 : 0));
  } else {
    b.U8(0);
    b.U32(0xFFFFFFFF);
    b.U32(0);
    b.U8(0);
    b.U8(0);
  }
  b.U8(index.kind);
  b.U32(0);
}

}  // namespace

Bytes EncodeTableDefinition(const TableDefinition& def, const TableState& state) {
  ByteBuffer b(jet4::kPageSize);
  b.U8(kPageTableDefinition);
  b.U8(0x01);
  b.U16(0);  // free space, set per page
  b.U32(0);  // next page, set per page
  b.U32(0);  // length, set below
  b.U32(jet4::kTableMagic);
  b.U32(state.rowCount);
  b.U32(state.lastCounter);
  b.U8(0x01);  // lets Access hand out COUNTER numbers
  b.Zeros(11);
  b.U32(def.system ? 0 : 0xFFFFFFFF);
  b.U8(def.system ? jet4::kTableSystem : jet4::kTableUser);
  std::uint16_t maxColumns = 0;
  for (const PhysicalColumn& c : def.columns)
    maxColumns = std::max<std::uint16_t>(maxColumns, static_cast<std::uint16_t>(c.number + 1));
  b.U16(maxColumns);
  b.U16(static_cast<std::uint32_t>(def.VariableColumnCount()));
  b.U16(static_cast<std::uint32_t>(def.columns.size()));
  b.U32(static_cast<std::uint32_t>(def.logicalIndexes.size()));
  b.U32(static_cast<std::uint32_t>(def.realIndexes.size()));
  Map(b, state.ownedPages);
  Map(b, state.freeSpacePages);
  for (const TableState::IndexState& i : state.indexes) {
    b.U32(0);
    b.U32(i.distinctKeys);
    b.U32(0);
  }
  for (const PhysicalColumn& c : def.columns) Column(b, c);
  for (const PhysicalColumn& c : def.columns) Name(b, c.name);
  for (std::size_t i = 0; i < def.realIndexes.size(); ++i)
    Real(b, def.realIndexes[i], state.indexes[i]);
  for (const LogicalIndex& l : def.logicalIndexes) Logical(b, l);
  for (const LogicalIndex& l : def.logicalIndexes) Name(b, l.name);
  std::size_t longValue = 0;
  for (const PhysicalColumn& c : def.columns) {
    if (!c.IsLongValue()) continue;
    b.U16(c.number);
    Map(b, state.longValueColumns[longValue].ownedPages);
    Map(b, state.longValueColumns[longValue].freeSpacePages);
    ++longValue;
  }
  b.U16(0xFFFF);
  Bytes bytes = b.Take();
  PutU32(bytes, jet4::kTdefLength, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

std::size_t DefinitionPageCount(std::size_t size) {
  if (size <= jet4::kPageSize) return 1;
  const std::size_t perPage = jet4::kPageSize - kContinuationHeader;
  return 1 + (size - jet4::kPageSize + perPage - 1) / perPage;
}

std::vector<Bytes> DefinitionPages(const Bytes& definition,
                                   const std::vector<std::uint32_t>& pages) {
  std::vector<Bytes> out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Bytes page(jet4::kPageSize, 0);
    std::size_t start = 0;
    if (i > 0) {
      page[0] = kPageTableDefinition;
      page[1] = 0x01;
      start = kContinuationHeader;
    }
    const std::size_t n = std::min(jet4::kPageSize - start, definition.size() - at);
    std::copy(definition.begin() + static_cast<std::ptrdiff_t>(at),
              definition.begin() + static_cast<std::ptrdiff_t>(at + n),
              page.begin() + static_cast<std::ptrdiff_t>(start));
    at += n;
    PutU32(page, jet4::kTdefNextPage, i + 1 < pages.size() ? pages[i + 1] : 0);
    const std::size_t used = start + n;
    PutU16(
        page, 2,
        static_cast<std::uint32_t>(used + 8 <= jet4::kPageSize ? jet4::kPageSize - used - 8 : 0));
    out.push_back(std::move(page));
  }
  return out;
}

}  // namespace engine::genuine::writer
