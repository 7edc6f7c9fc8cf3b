// TableDefinition: one table as a Jet 4 table-definition page describes it,
// in the file's own terms (type codes, column numbers, offsets, flags), so
// that the definition writer, the row encoder and the index builder share one
// layout. The writer builds one from each user table of the Schema
// (TableLayout) and one from each system table of the template
// (TemplateDatabase).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::genuine::writer {

struct PhysicalColumn {
  std::string name;
  std::uint8_t type = 0;          // a ColumnTypeByte
  std::uint16_t number = 0;       // the column's number, its place in rows and indexes
  std::uint16_t varIndex = 0;     // variable columns: the slot in the row's offset table
  std::uint16_t fixedOffset = 0;  // fixed columns: the offset in the row's fixed part
  std::uint16_t length = 0;       // bytes: TEXT holds 2 a character; 0 for MEMO and OLE
  std::uint8_t flags = 0;         // jet4::kColumn...
  std::uint8_t extraFlags = 0;    // jet4::kColumnCompressedUnicode
  std::uint16_t sortOrder = 0;    // text columns
  std::uint8_t sortVersion = 0;
  std::uint8_t precision = 0;  // NUMERIC
  std::uint8_t scale = 0;

  bool IsFixed() const { return (flags & 0x01) != 0; }
  bool IsLongValue() const { return type == 0x0B || type == 0x0C; }
  bool IsBoolean() const { return type == 0x01; }
};

struct IndexKeyColumn {
  std::uint16_t columnNumber = 0;
  bool ascending = true;
};

// The stored index: its key columns and flags. Logical indexes point at one.
struct RealIndex {
  std::vector<IndexKeyColumn> columns;
  std::uint8_t flags = 0;  // jet4::kIndex...
};

struct LogicalIndex {
  std::string name;
  std::uint32_t number = 0;     // its place in the logical index list
  std::uint32_t realIndex = 0;  // which RealIndex holds its entries
  std::uint8_t kind = 0;        // jet4::kLogicalPlain, kLogicalPrimary, kLogicalForeign
  // Foreign-key indexes: which side of the relation this table is, the other
  // table's definition page, the logical index there, and the cascades.
  std::uint8_t relatedTableKind = 0;
  std::int32_t relatedIndex = -1;
  std::uint32_t relatedTablePage = 0;
  bool cascadeUpdates = false;
  bool cascadeDeletes = false;
  bool cascadeNull = false;
};

struct TableDefinition {
  std::string name;
  bool system = false;
  std::vector<PhysicalColumn> columns;  // in column-number order
  std::vector<RealIndex> realIndexes;
  std::vector<LogicalIndex> logicalIndexes;

  // The place of the column named `columnName` (exact spelling) in `columns`;
  // columns.size() when there is none.
  std::size_t Position(std::string_view columnName) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].name == columnName) return i;
    return columns.size();
  }
  int VariableColumnCount() const {
    int n = 0;
    for (const PhysicalColumn& c : columns) n += c.IsFixed() ? 0 : 1;
    return n;
  }
};

}  // namespace engine::genuine::writer
