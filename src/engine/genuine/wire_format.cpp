#include "engine/genuine/wire_format.h"

#include <cstring>

namespace engine::genuine {
namespace {

void PutColumn(WireWriter& w, const Column& c) {
  w.Text(c.name);
  w.U8(static_cast<std::uint8_t>(c.type));
  w.Bool(c.decimal);
  w.U32(static_cast<std::uint32_t>(c.precision));
  w.U32(static_cast<std::uint32_t>(c.scale));
  w.Bool(c.counter);
  w.U32(static_cast<std::uint32_t>(c.size));
  w.Bool(c.required);
  w.Bool(c.compressedUnicode);
  w.U32(static_cast<std::uint32_t>(c.sortOrder));
  w.Text(c.defaultValue);
  w.Bool(c.calculated);
  w.Text(c.notRead);
}

void PutIndex(WireWriter& w, const Index& index) {
  w.Text(index.name);
  w.U32(static_cast<std::uint32_t>(index.columns.size()));
  for (const auto& column : index.columns) {
    w.Text(column.name);
    w.Bool(column.descending);
  }
  w.Bool(index.primary);
  w.Bool(index.unique);
  w.Bool(index.required);
  w.Bool(index.ignoreNulls);
  w.Bool(index.foreign);
}

void PutTable(WireWriter& w, const Table& table) {
  w.Text(table.name);
  w.U32(static_cast<std::uint32_t>(table.columns.size()));
  for (const auto& column : table.columns) PutColumn(w, column);
  for (const std::vector<Index>* list : {&table.indexes, &table.referencedKeys}) {
    w.U32(static_cast<std::uint32_t>(list->size()));
    for (const auto& index : *list) PutIndex(w, index);
  }
  w.I64(table.nextCounter);
  w.I64(table.rowCount);
  w.U32(table.definitionPage);
}

void PutNames(WireWriter& w, const std::vector<std::string>& names) {
  w.U32(static_cast<std::uint32_t>(names.size()));
  for (const auto& name : names) w.Text(name);
}

void PutRelation(WireWriter& w, const Relation& r) {
  w.Text(r.name);
  w.Text(r.table);
  PutNames(w, r.columns);
  w.Text(r.referencedTable);
  PutNames(w, r.referencedColumns);
  w.Bool(r.enforced);
  w.Bool(r.cascadeUpdate);
  w.Bool(r.cascadeDelete);
  w.Bool(r.cascadeNull);
}

void PutNotRead(WireWriter& w, const std::vector<NotRead>& list) {
  w.U32(static_cast<std::uint32_t>(list.size()));
  for (const auto& item : list) {
    w.Text(item.name);
    w.Text(item.reason);
  }
}

}  // namespace

void WireWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WireWriter::I64(std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(u >> (8 * i)));
}

void WireWriter::F64(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  I64(static_cast<std::int64_t>(bits));
}

void WireWriter::Text(std::string_view text) {
  U32(static_cast<std::uint32_t>(text.size()));
  out_.append(text);
}

void WireWriter::Put(const Value& value) {
  U8(static_cast<std::uint8_t>(value.type()));
  switch (value.type()) {
    case JetType::jetNull:
    case JetType::jetVariant:
      return;
    case JetType::jetBit:
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
    case JetType::jetCurrency:
      I64(value.AsInteger());
      return;
    case JetType::jetSingle:
    case JetType::jetDouble:
    case JetType::jetDateTime:
      F64(value.AsDouble());
      return;
    case JetType::jetText:
    case JetType::jetMemo:
      Text(value.AsText());
      return;
    case JetType::jetDecimal:
      Text(value.AsDecimal().Text());  // exact, with its scale
      return;
    case JetType::jetBinary:
    case JetType::jetLongBinary:
    case JetType::jetGuid: {
      const auto& bytes = value.AsBytes();
      Text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      return;
    }
  }
}

void WireWriter::Put(const Row& row) {
  U32(static_cast<std::uint32_t>(row.size()));
  for (const auto& value : row) Put(value);
}

void WireWriter::Put(const Schema& schema) {
  U8(static_cast<std::uint8_t>(schema.version));
  U32(static_cast<std::uint32_t>(schema.codePage));
  Bool(schema.hasPassword);
  U32(static_cast<std::uint32_t>(schema.tables.size()));
  for (const auto& table : schema.tables) PutTable(*this, table);
  U32(static_cast<std::uint32_t>(schema.relations.size()));
  for (const auto& relation : schema.relations) PutRelation(*this, relation);
  U32(static_cast<std::uint32_t>(schema.queries.size()));
  for (const auto& query : schema.queries) {
    Text(query.name);
    U8(static_cast<std::uint8_t>(query.kind));
    Text(query.sql);
  }
  PutNotRead(*this, schema.queriesNotRead);
  PutNotRead(*this, schema.otherObjects);
}

std::string_view WireReader::Take(std::size_t size) {
  if (!ok_ || size > in_.size()) {
    ok_ = false;
    return {};
  }
  auto taken = in_.substr(0, size);
  in_.remove_prefix(size);
  return taken;
}

std::uint8_t WireReader::U8() {
  auto b = Take(1);
  return b.empty() ? 0 : static_cast<std::uint8_t>(b[0]);
}

std::uint32_t WireReader::U32() {
  auto b = Take(4);
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    v |= std::uint32_t{static_cast<std::uint8_t>(b[i])} << (8 * i);
  }
  return v;
}

std::int64_t WireReader::I64() {
  auto b = Take(8);
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    v |= std::uint64_t{static_cast<std::uint8_t>(b[i])} << (8 * i);
  }
  return static_cast<std::int64_t>(v);
}

double WireReader::F64() {
  const auto bits = static_cast<std::uint64_t>(I64());
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string WireReader::Text() { return std::string(Take(U32())); }

std::uint32_t WireReader::Count() {
  const std::uint32_t n = U32();
  if (n > in_.size()) ok_ = false;
  return ok_ ? n : 0;
}

Value WireReader::GetValue() {
  const auto type = static_cast<JetType>(U8());
  switch (type) {
    case JetType::jetNull:
    case JetType::jetVariant:
      return Value::Null();
    case JetType::jetBit:
      return Value::Bit(I64() != 0);
    case JetType::jetByte:
      return Value::Byte(static_cast<std::uint8_t>(I64()));
    case JetType::jetShort:
      return Value::Short(static_cast<std::int16_t>(I64()));
    case JetType::jetLong:
      return Value::Long(static_cast<std::int32_t>(I64()));
    case JetType::jetCurrency:
      return Value::Currency(I64());
    case JetType::jetSingle:
      return Value::Single(static_cast<float>(F64()));
    case JetType::jetDouble:
      return Value::Double(F64());
    case JetType::jetDateTime:
      return Value::DateTime(F64());
    case JetType::jetText:
      return Value::Text(Text());
    case JetType::jetMemo:
      return Value::Memo(Text());
    case JetType::jetDecimal: {
      const std::optional<Decimal> d = Decimal::Parse(Text());
      if (!d) break;
      return Value::Decimal(*d);
    }
    case JetType::jetBinary:
    case JetType::jetLongBinary:
    case JetType::jetGuid: {
      const std::string bytes = Text();
      Value::Bytes b(bytes.begin(), bytes.end());
      if (type == JetType::jetBinary) return Value::Binary(std::move(b));
      if (type == JetType::jetGuid) return Value::Guid(std::move(b));
      return Value::LongBinary(std::move(b));
    }
  }
  ok_ = false;
  return Value::Null();
}

Row WireReader::GetRow() {
  Row row(Count());
  for (auto& value : row) value = GetValue();
  return row;
}

Schema WireReader::GetSchema() {
  Schema schema;
  schema.version = static_cast<FileVersion>(U8());
  schema.codePage = static_cast<int>(U32());
  schema.hasPassword = Bool();
  schema.tables.resize(Count());
  for (auto& table : schema.tables) {
    table.name = Text();
    table.columns.resize(Count());
    for (auto& c : table.columns) {
      c.name = Text();
      c.type = static_cast<JetType>(U8());
      c.decimal = Bool();
      c.precision = static_cast<int>(U32());
      c.scale = static_cast<int>(U32());
      c.counter = Bool();
      c.size = static_cast<int>(U32());
      c.required = Bool();
      c.compressedUnicode = Bool();
      c.sortOrder = static_cast<int>(U32());
      c.defaultValue = Text();
      c.calculated = Bool();
      c.notRead = Text();
    }
    for (std::vector<Index>* list : {&table.indexes, &table.referencedKeys}) {
      list->resize(Count());
      for (auto& index : *list) {
        index.name = Text();
        index.columns.resize(Count());
        for (auto& column : index.columns) {
          column.name = Text();
          column.descending = Bool();
        }
        index.primary = Bool();
        index.unique = Bool();
        index.required = Bool();
        index.ignoreNulls = Bool();
        index.foreign = Bool();
      }
    }
    table.nextCounter = I64();
    table.rowCount = I64();
    table.definitionPage = U32();
  }
  auto names = [this] {
    std::vector<std::string> list(Count());
    for (auto& name : list) name = Text();
    return list;
  };
  schema.relations.resize(Count());
  for (auto& r : schema.relations) {
    r.name = Text();
    r.table = Text();
    r.columns = names();
    r.referencedTable = Text();
    r.referencedColumns = names();
    r.enforced = Bool();
    r.cascadeUpdate = Bool();
    r.cascadeDelete = Bool();
    r.cascadeNull = Bool();
  }
  schema.queries.resize(Count());
  for (auto& q : schema.queries) {
    q.name = Text();
    q.kind = static_cast<QueryKind>(U8());
    q.sql = Text();
  }
  for (auto* list : {&schema.queriesNotRead, &schema.otherObjects}) {
    list->resize(Count());
    for (auto& item : *list) {
      item.name = Text();
      item.reason = Text();
    }
  }
  return schema;
}

}  // namespace engine::genuine
