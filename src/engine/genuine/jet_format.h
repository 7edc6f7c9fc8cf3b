// The constants of the Jet file format that the genuine-file reader and the
// Jet 4 writer share. In namespace engine::genuine what every version has:
// the page kinds, a data page's row offsets, the column type bytes of a table
// definition (ACE adds the last three), an index's column slots, and the
// object kinds and relation flags of the system catalog. In namespace jet4
// the layout of Jet 4 (Access 2000-2003, 4 KiB pages) by which the writer
// lays its pages out and the reader finds its way through a table
// definition: the offsets inside each kind of page, the flags, the index and
// table markers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::genuine {

// The first byte of every page.
inline constexpr std::uint8_t kPageHeader = 0x00;  // page 0
inline constexpr std::uint8_t kPageData = 0x01;
inline constexpr std::uint8_t kPageTableDefinition = 0x02;
inline constexpr std::uint8_t kPageIndexNode = 0x03;
inline constexpr std::uint8_t kPageIndexLeaf = 0x04;
inline constexpr std::uint8_t kPageUsageMap = 0x05;

// A data page's 2-byte row offsets: where the row begins, and its flags.
inline constexpr std::uint16_t kRowOffsetMask = 0x1FFF;
inline constexpr std::uint16_t kRowDeletedFlag = 0x8000;
inline constexpr std::uint16_t kRowPointerFlag = 0x4000;

// The column type bytes of a table definition.
enum ColumnTypeByte : std::uint8_t {
  typeBool = 0x01,
  typeByte = 0x02,
  typeShort = 0x03,
  typeLong = 0x04,
  typeMoney = 0x05,
  typeSingle = 0x06,
  typeDouble = 0x07,
  typeDateTime = 0x08,
  typeBinary = 0x09,
  typeText = 0x0A,
  typeOle = 0x0B,
  typeMemo = 0x0C,
  typeGuid = 0x0F,
  typeNumeric = 0x10,
  typeComplex = 0x12,
  typeBigInt = 0x13,
  typeExtendedDate = 0x14,
};

// The column slots of an index, used or not.
inline constexpr std::size_t kMaxIndexColumns = 10;

// The kinds of object in MSysObjects.Type.
enum ObjectType : std::int16_t {
  objectTable = 1,
  objectLinkedOdbc = 4,
  objectQuery = 5,
  objectLinked = 6,
  objectRelation = 8,
  objectForm = -32768,
  objectMacro = -32766,
  objectReport = -32764,
  objectModule = -32761,
  objectPage = -32756,
};

// A relation's flags in MSysRelationships.grbit.
inline constexpr std::int32_t kRelationUnique = 0x1;
inline constexpr std::int32_t kRelationNotEnforced = 0x2;
inline constexpr std::int32_t kRelationCascadeUpdates = 0x100;
inline constexpr std::int32_t kRelationCascadeDeletes = 0x1000;
inline constexpr std::int32_t kRelationCascadeNull = 0x2000;

namespace jet4 {

inline constexpr std::size_t kPageSize = 4096;

// Data pages: type, 0x01, free space, owning table definition, 4 unknown
// bytes, row count, then one 2-byte offset per row; rows fill from the end.
inline constexpr std::size_t kDataFreeSpace = 2;
inline constexpr std::size_t kDataOwner = 4;
inline constexpr std::size_t kDataRowCount = 12;
inline constexpr std::size_t kDataRowTable = 14;
inline constexpr std::size_t kDataInitialFree = kPageSize - kDataRowTable;
inline constexpr std::size_t kMaxRowsPerDataPage = 255;
inline constexpr std::size_t kMaxRowSize = 4060;

// Long values: the 12-byte field in the row, and the rows on long-value pages.
inline constexpr std::size_t kLongValueFieldSize = 12;
inline constexpr std::size_t kMaxInlineLongValue = 64;
inline constexpr std::size_t kMaxLongValueRow = 4076;
inline constexpr std::uint8_t kLongValueInline = 0x80;
inline constexpr std::uint8_t kLongValueOneRow = 0x40;
inline constexpr std::uint8_t kLongValueChain = 0x00;

// Table definitions: the header, then an entry a real index (its row
// count), a column, each column's name, a real index, a logical index, each
// logical index's name.
inline constexpr std::size_t kTdefNextPage = 4;
inline constexpr std::size_t kTdefLength = 8;
inline constexpr std::size_t kTdefRowCount = 16;
inline constexpr std::size_t kTdefNextCounter = 20;
inline constexpr std::size_t kTdefTableType = 40;
inline constexpr std::size_t kTdefVariableColumns = 43;
inline constexpr std::size_t kTdefColumnCount = 45;
inline constexpr std::size_t kTdefLogicalIndexCount = 47;
inline constexpr std::size_t kTdefRealIndexCount = 51;
inline constexpr std::size_t kTdefHeaderSize = 63;
inline constexpr std::size_t kTdefRealIndexCountSize = 12;
inline constexpr std::size_t kTdefColumnSize = 25;
inline constexpr std::size_t kTdefRealIndexSize = 52;
inline constexpr std::size_t kTdefLogicalIndexSize = 28;
// Inside a column entry. The two bytes at kColumnMiscAt are a text column's
// sort order, a DECIMAL column's precision and scale.
inline constexpr std::size_t kColumnTypeAt = 0;
inline constexpr std::size_t kColumnNumberAt = 5;
inline constexpr std::size_t kColumnVariableIndexAt = 7;
inline constexpr std::size_t kColumnMiscAt = 11;
inline constexpr std::size_t kColumnSortVersionAt = 14;
inline constexpr std::size_t kColumnFlagsAt = 15;
inline constexpr std::size_t kColumnExtraFlagsAt = 16;
inline constexpr std::size_t kColumnFixedOffsetAt = 21;
inline constexpr std::size_t kColumnLengthAt = 23;
// Inside a real index entry: 3 bytes a column slot (number, order), flags.
inline constexpr std::size_t kRealIndexColumnsAt = 4;
inline constexpr std::size_t kRealIndexFlagsAt = 46;
// Inside a logical index entry.
inline constexpr std::size_t kLogicalNumberAt = 4;
inline constexpr std::size_t kLogicalRealIndexAt = 8;
inline constexpr std::size_t kLogicalRelatedTableKindAt = 12;
inline constexpr std::size_t kLogicalRelatedIndexAt = 13;
inline constexpr std::size_t kLogicalRelatedTablePageAt = 17;
inline constexpr std::size_t kLogicalKindAt = 23;
inline constexpr std::size_t kTdefLongValueMapSize = 10;
inline constexpr std::uint32_t kTableMagic = 1625;
inline constexpr std::uint32_t kIndexMagic = 1923;
inline constexpr std::uint8_t kTableUser = 0x4E;
inline constexpr std::uint8_t kTableSystem = 0x53;

// Column flags.
inline constexpr std::uint8_t kColumnFixed = 0x01;
inline constexpr std::uint8_t kColumnUpdatable = 0x02;
inline constexpr std::uint8_t kColumnAutoLong = 0x04;
inline constexpr std::uint8_t kColumnCompressedUnicode = 0x01;  // extra flags byte

// The text sort order of Jet 4: General, version 0.
inline constexpr std::uint16_t kGeneralSortOrder = 0x0409;

// Index pages: type, 0x01, free space, owning table definition, 4 unknown
// bytes, previous, next and child-tail pages, the shared prefix length, one
// unknown byte, the entry-end bitmap, then the entries.
inline constexpr std::size_t kIndexFreeSpace = 2;
inline constexpr std::size_t kIndexOwner = 4;
inline constexpr std::size_t kIndexPrevious = 12;
inline constexpr std::size_t kIndexNext = 16;
inline constexpr std::size_t kIndexChildTail = 20;
inline constexpr std::size_t kIndexPrefixLength = 24;
inline constexpr std::size_t kIndexEntryMask = 27;
inline constexpr std::size_t kIndexEntryMaskSize = 453;
inline constexpr std::size_t kIndexEntries = kIndexEntryMask + kIndexEntryMaskSize;
inline constexpr std::size_t kIndexEntrySpace = kPageSize - kIndexEntries;

inline constexpr std::uint8_t kIndexUnique = 0x01;
inline constexpr std::uint8_t kIndexIgnoreNulls = 0x02;
inline constexpr std::uint8_t kIndexRequired = 0x08;
inline constexpr std::uint8_t kIndexAlwaysSet = 0x80;

inline constexpr std::uint8_t kLogicalPlain = 0x00;
inline constexpr std::uint8_t kLogicalPrimary = 0x01;
inline constexpr std::uint8_t kLogicalForeign = 0x02;
inline constexpr std::uint8_t kForeignPrimaryTable = 0x01;
inline constexpr std::uint8_t kForeignSecondaryTable = 0x02;

// Usage maps: a row of 1 + 4 + 64 bytes on a data page owned by no table.
// Inline (type 0): the first page, then one bit a page. Reference (type 1):
// up to 17 page numbers of usage-map pages, each a bitmap of 4092 bytes.
inline constexpr std::uint8_t kMapInline = 0x00;
inline constexpr std::uint8_t kMapReference = 0x01;
inline constexpr std::size_t kMapRowSize = 69;
inline constexpr std::size_t kInlineMapBytes = 64;
inline constexpr std::size_t kInlineMapPages = kInlineMapBytes * 8;
inline constexpr std::size_t kReferenceMapSlots = 17;
inline constexpr std::size_t kMapPageBitmapStart = 4;
inline constexpr std::size_t kMapPagePages = (kPageSize - kMapPageBitmapStart) * 8;

}  // namespace jet4
}  // namespace engine::genuine
