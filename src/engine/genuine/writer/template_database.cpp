#include "engine/genuine/writer/template_database.h"

#include <algorithm>
#include <cstring>

#include "engine/genuine/jet_format.h"
#include "engine/genuine/jet_text.h"
#include "engine/genuine/writer/embedded_data.h"

namespace engine::genuine::writer {
namespace {

using jet4::kPageSize;

class TemplatePages {
 public:
  TemplatePages() : data_(data::empty_mdb), size_(data::empty_mdb_size) {}

  std::size_t PageCount() const { return size_ / kPageSize; }
  const std::uint8_t* Page(std::uint32_t n) const {
    return n < PageCount() ? data_ + std::size_t{n} * kPageSize : nullptr;
  }
  // The bytes of row `row` of data page `page`; empty for a missing,
  // deleted or pointer row.
  std::pair<const std::uint8_t*, std::size_t> Row(std::uint32_t page, std::uint32_t row) const {
    const std::uint8_t* p = Page(page);
    if (p == nullptr) return {nullptr, 0};
    const std::uint32_t count = GetU16(p, kPageSize, jet4::kDataRowCount);
    if (row >= count) return {nullptr, 0};
    const std::uint32_t slot = GetU16(p, kPageSize, jet4::kDataRowTable + 2 * std::size_t{row});
    if ((slot & (kRowDeletedFlag | kRowPointerFlag)) != 0) return {nullptr, 0};
    const std::uint32_t start = slot & kRowOffsetMask;
    const std::uint32_t end =
        row == 0
            ? kPageSize
            : GetU16(p, kPageSize, jet4::kDataRowTable + 2 * std::size_t{row - 1}) & kRowOffsetMask;
    if (start >= end || end > kPageSize) return {nullptr, 0};
    return {p + start, end - start};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// The whole definition of a table, its continuation pages joined.
Bytes DefinitionBytes(const TemplatePages& pages, std::uint32_t page) {
  Bytes out;
  const std::uint8_t* p = pages.Page(page);
  if (p == nullptr || p[0] != kPageTableDefinition) return out;
  out.assign(p, p + kPageSize);
  std::uint32_t next = GetU32(p, kPageSize, jet4::kTdefNextPage);
  for (int guard = 0; next != 0 && guard < 64; ++guard) {
    const std::uint8_t* q = pages.Page(next);
    if (q == nullptr) break;
    out.insert(out.end(), q + 8, q + kPageSize);
    next = GetU32(q, kPageSize, jet4::kTdefNextPage);
  }
  return out;
}

std::string ReadName(const Bytes& b, std::size_t& at) {
  const std::size_t length = GetU16(b.data(), b.size(), at);
  at += 2;
  if (at + length > b.size()) return {};
  std::string name = Utf16ToUtf8(DecodeJetText(b.data() + at, length));
  at += length;
  return name;
}

Result<TableDefinition> ParseDefinition(const Bytes& b) {
  if (b.size() < jet4::kTdefHeaderSize) return Status::Internal("The template is damaged.");
  const std::uint8_t* d = b.data();
  const std::size_t n = b.size();
  TableDefinition def;
  def.system = GetU8(d, n, jet4::kTdefTableType) == jet4::kTableSystem;
  const std::uint32_t columnCount = GetU16(d, n, jet4::kTdefColumnCount);
  const std::uint32_t logicalCount = GetU32(d, n, jet4::kTdefLogicalIndexCount);
  const std::uint32_t realCount = GetU32(d, n, jet4::kTdefRealIndexCount);
  if (columnCount > 255 || logicalCount > 64 || realCount > 64)
    return Status::Internal("The template is damaged.");
  std::size_t at = jet4::kTdefHeaderSize + realCount * jet4::kTdefRealIndexCountSize;
  for (std::uint32_t i = 0; i < columnCount; ++i, at += jet4::kTdefColumnSize) {
    PhysicalColumn c;
    c.type = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kColumnTypeAt));
    c.number = static_cast<std::uint16_t>(GetU16(d, n, at + jet4::kColumnNumberAt));
    c.varIndex = static_cast<std::uint16_t>(GetU16(d, n, at + jet4::kColumnVariableIndexAt));
    c.sortOrder = static_cast<std::uint16_t>(GetU16(d, n, at + jet4::kColumnMiscAt));
    c.precision = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kColumnMiscAt));
    c.scale = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kColumnMiscAt + 1));
    c.sortVersion = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kColumnSortVersionAt));
    c.flags = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kColumnFlagsAt));
    c.extraFlags = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kColumnExtraFlagsAt));
    c.fixedOffset = static_cast<std::uint16_t>(GetU16(d, n, at + jet4::kColumnFixedOffsetAt));
    c.length = static_cast<std::uint16_t>(GetU16(d, n, at + jet4::kColumnLengthAt));
    def.columns.push_back(c);
  }
  for (PhysicalColumn& c : def.columns) c.name = ReadName(b, at);
  for (std::uint32_t i = 0; i < realCount; ++i, at += jet4::kTdefRealIndexSize) {
    RealIndex r;
    for (std::size_t k = 0; k < kMaxIndexColumns; ++k) {
      const std::uint32_t number = GetU16(d, n, at + jet4::kRealIndexColumnsAt + 3 * k);
      if (number == 0xFFFF) continue;
      r.columns.push_back({static_cast<std::uint16_t>(number),
                           (GetU8(d, n, at + jet4::kRealIndexColumnsAt + 2 + 3 * k) & 1) != 0});
    }
    r.flags = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kRealIndexFlagsAt));
    def.realIndexes.push_back(r);
  }
  for (std::uint32_t i = 0; i < logicalCount; ++i, at += jet4::kTdefLogicalIndexSize) {
    LogicalIndex l;
    l.number = GetU32(d, n, at + jet4::kLogicalNumberAt);
    l.realIndex = GetU32(d, n, at + jet4::kLogicalRealIndexAt);
    l.relatedTableKind =
        static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kLogicalRelatedTableKindAt));
    l.relatedIndex = static_cast<std::int32_t>(GetU32(d, n, at + jet4::kLogicalRelatedIndexAt));
    l.relatedTablePage = GetU32(d, n, at + jet4::kLogicalRelatedTablePageAt);
    l.kind = static_cast<std::uint8_t>(GetU8(d, n, at + jet4::kLogicalKindAt));
    if (l.realIndex >= realCount) return Status::Internal("The template is damaged.");
    def.logicalIndexes.push_back(l);
  }
  for (LogicalIndex& l : def.logicalIndexes) l.name = ReadName(b, at);
  std::sort(def.columns.begin(), def.columns.end(),
            [](const PhysicalColumn& a, const PhysicalColumn& c) { return a.number < c.number; });
  std::sort(def.logicalIndexes.begin(), def.logicalIndexes.end(),
            [](const LogicalIndex& a, const LogicalIndex& c) { return a.number < c.number; });
  return def;
}

// A long value's bytes from its 12-byte field.
Bytes ReadLongValue(const TemplatePages& pages, const std::uint8_t* f, std::size_t size) {
  Bytes out;
  if (size < jet4::kLongValueFieldSize) return out;
  const std::uint32_t length = GetU24(f, size, 0);
  const std::uint8_t kind = f[3];
  if (kind == jet4::kLongValueInline) {
    out.assign(f + 12, f + std::min<std::size_t>(size, 12 + length));
    return out;
  }
  std::uint32_t row = f[4];
  std::uint32_t page = GetU24(f, size, 5);
  for (int guard = 0; page != 0 && out.size() < length && guard < 100000; ++guard) {
    auto [data, n] = pages.Row(page, row);
    if (data == nullptr) break;
    if (kind == jet4::kLongValueOneRow) {
      out.assign(data, data + n);
      break;
    }
    if (n < 4) break;
    row = data[0];
    page = GetU24(data, n, 1);
    out.insert(out.end(), data + 4, data + n);
  }
  if (out.size() > length) out.resize(length);
  return out;
}

Value DecodeField(const TemplatePages& pages, const PhysicalColumn& c, const std::uint8_t* f,
                  std::size_t size) {
  auto integer = [&](std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < bytes && k < size; ++k) v |= std::uint64_t{f[k]} << (8 * k);
    return v;
  };
  auto real = [&]() {
    double d = 0;
    const std::uint64_t bits = integer(8);
    std::memcpy(&d, &bits, sizeof d);
    return d;
  };
  switch (c.type) {
    case typeByte:
      return Value::Byte(static_cast<std::uint8_t>(integer(1)));
    case typeShort:
      return Value::Short(static_cast<std::int16_t>(integer(2)));
    case typeLong:
      return Value::Long(static_cast<std::int32_t>(integer(4)));
    case typeMoney:
      return Value::Currency(static_cast<std::int64_t>(integer(8)));
    case typeDouble:
      return Value::Double(real());
    case typeDateTime:
      return Value::DateTime(real());
    case typeText:
      return Value::Text(Utf16ToUtf8(DecodeJetText(f, size)));
    case typeMemo: {
      const Bytes b = ReadLongValue(pages, f, size);
      return Value::Memo(Utf16ToUtf8(DecodeJetText(b.data(), b.size())));
    }
    case typeOle:
      return Value::LongBinary(ReadLongValue(pages, f, size));
    default:
      return Value::Binary(Bytes(f, f + size));
  }
}

// Splits a row into its columns' values; nullopt when the row is malformed.
std::optional<Row> DecodeRow(const TemplatePages& pages, const TableDefinition& def,
                             const std::uint8_t* r, std::size_t n) {
  if (n < 3) return std::nullopt;
  const std::uint32_t columns = GetU16(r, n, 0);
  const std::size_t maskSize = (columns + 7) / 8;
  if (maskSize + 2 > n) return std::nullopt;
  const std::size_t maskAt = n - maskSize;
  auto present = [&](std::uint16_t number) {
    return number < columns && (r[maskAt + number / 8] >> (number % 8) & 1) != 0;
  };
  std::size_t varCount = 0, eod = 0, tableAt = 0;
  if (def.VariableColumnCount() > 0) {
    varCount = GetU16(r, n, maskAt - 2);
    tableAt = maskAt - 2 - 2 * varCount;
    eod = GetU16(r, n, tableAt - 2);
  }
  Row row;
  for (const PhysicalColumn& c : def.columns) {
    if (c.IsBoolean()) {
      row.push_back(Value::Bit(present(c.number)));
      continue;
    }
    if (!present(c.number)) {
      row.push_back(Value::Null());
      continue;
    }
    if (c.IsFixed()) {
      const std::size_t at = 2 + std::size_t{c.fixedOffset};
      if (at + c.length > maskAt) return std::nullopt;
      row.push_back(DecodeField(pages, c, r + at, c.length));
      continue;
    }
    if (c.varIndex >= varCount) return std::nullopt;
    // The offset table is stored last entry first.
    auto offset = [&](std::size_t i) { return GetU16(r, n, tableAt + 2 * (varCount - 1 - i)); };
    const std::size_t start = offset(c.varIndex);
    const std::size_t end = c.varIndex + 1u < varCount ? offset(c.varIndex + 1u) : eod;
    if (start > end || end > n) return std::nullopt;
    row.push_back(DecodeField(pages, c, r + start, end - start));
  }
  return row;
}

std::vector<Row> ReadRows(const TemplatePages& pages, const TableDefinition& def,
                          std::uint32_t definitionPage, bool& damaged) {
  std::vector<Row> rows;
  for (std::uint32_t p = 1; p < pages.PageCount(); ++p) {
    const std::uint8_t* page = pages.Page(p);
    if (page[0] != kPageData || GetU32(page, kPageSize, jet4::kDataOwner) != definitionPage)
      continue;
    const std::uint32_t count = GetU16(page, kPageSize, jet4::kDataRowCount);
    for (std::uint32_t i = 0; i < count; ++i) {
      auto [data, n] = pages.Row(p, i);
      if (data == nullptr) continue;
      std::optional<Row> row = DecodeRow(pages, def, data, n);
      if (!row) {
        damaged = true;
        continue;
      }
      rows.push_back(std::move(*row));
    }
  }
  return rows;
}

}  // namespace

Result<TemplateDatabase> TemplateDatabase::Load() {
  const TemplatePages pages;
  if (pages.PageCount() < 3) return Status::Internal("The template is damaged.");
  TemplateDatabase db;
  db.headerPage_.assign(pages.Page(0), pages.Page(0) + kPageSize);
  bool damaged = false;
  auto load = [&](std::uint32_t page) -> Status {
    Result<TableDefinition> def = ParseDefinition(DefinitionBytes(pages, page));
    if (!def.ok()) return def.status();
    TemplateTable t;
    t.definitionPage = page;
    t.definition = std::move(*def);
    t.rows = ReadRows(pages, t.definition, page, damaged);
    db.tables_.push_back(std::move(t));
    return Status::Ok();
  };
  ENGINE_RETURN_IF_ERROR(load(2));
  TemplateTable& catalog = db.tables_.front();
  const std::size_t id = catalog.definition.Position("Id");
  const std::size_t name = catalog.definition.Position("Name");
  const std::size_t type = catalog.definition.Position("Type");
  if (id == catalog.definition.columns.size() || name == id || type == id)
    return Status::Internal("The template is damaged.");
  std::vector<std::pair<std::string, std::uint32_t>> tables;
  for (const Row& r : catalog.rows) {
    if (r[type].IsNull() || r[type].AsInteger() != 1 || r[id].IsNull()) continue;
    const auto page = static_cast<std::uint32_t>(r[id].AsInteger());
    if (page != 2) tables.emplace_back(r[name].AsText(), page);
  }
  db.tables_.front().definition.name = "MSysObjects";
  for (const auto& [tableName, page] : tables) {
    ENGINE_RETURN_IF_ERROR(load(page));
    db.tables_.back().definition.name = tableName;
  }
  if (damaged) return Status::Internal("The template is damaged.");
  return db;
}

const TemplateTable* TemplateDatabase::Find(std::string_view name) const {
  for (const TemplateTable& t : tables_)
    if (t.definition.name == name) return &t;
  return nullptr;
}

}  // namespace engine::genuine::writer
