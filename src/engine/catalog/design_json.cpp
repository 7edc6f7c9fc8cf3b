/*
 * Turns a table's columns, indexes and CHECK constraints into one compact JSON text, and fills a
 * table from such a text. Both directions go part by part, and each entry is an array without
 * keys, so an element is known by its position alone: an Append function and its Read counterpart
 * must keep the same order. When reading, the whole text is parsed first, then each entry is
 * wrapped in an object that remembers a mismatch, so that a reader can fetch its elements and test
 * once before it keeps the result. The first entry that fails ends the reading.
 */
#include "engine/catalog/design_json.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/catalog/json_value.h"

namespace engine::catalog {

namespace {

// A JSON string: the text as it stands, with quotes, backslashes and control
// characters escaped (a name or a default may hold any of them); the runs
// between them are copied whole.
void AppendString(std::string& json, std::string_view text) {
  json += '"';
  // Start of the run not yet copied. For a"b the quote at 1 copies a, sets this to 2 and writes
  // \"; the append after the loop then copies b.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, bytes from 0x80 up (UTF-8 letters) would be negative where char is signed,
    // and would pass for control characters.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != '"' && c != '\\' && c >= 0x20) continue;
    json.append(text, plain, i - plain);
    plain = i + 1;
    if (c < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json += '\\';
      json += static_cast<char>(c);
    }
  }
  json.append(text, plain);
  json += '"';
}

void AppendNumber(std::string& json, std::int64_t number) { json += std::to_string(number); }

// Written as a number, not true or false, because Entry::Flag accepts an integer element.
void AppendFlag(std::string& json, bool flag) { json += flag ? '1' : '0'; }

void AppendColumn(std::string& json, const Column& column) {
  json += '[';
  AppendString(json, column.name);
  json += ',';
  AppendString(json, column.sqliteName);
  json += ',';
  AppendString(json, JetTypeName(column.type));
  json += ',';
  AppendNumber(json, column.size);
  json += ',';
  AppendFlag(json, column.notNull);
  json += ',';
  AppendFlag(json, column.counter);
  json += ',';
  AppendNumber(json, column.precision);
  json += ',';
  AppendNumber(json, column.scale);
  json += ',';
  // An empty default is written as null, which TextOrNull turns back into the empty text.
  if (column.defaultValue.empty()) {
    json += "null";
  } else {
    AppendString(json, column.defaultValue);
  }
  json += ']';
}

void AppendIndex(std::string& json, const Index& index) {
  json += '[';
  AppendString(json, index.sqliteName);
  json += ',';
  AppendString(json, index.name);
  // ReadIndex takes these flags from positions 2 to 6 in this same order.
  for (const bool flag :
       {index.primary, index.unique, index.disallowNull, index.ignoreNulls, index.foreign}) {
    json += ',';
    AppendFlag(json, flag);
  }
  json += ",[";
  // The fields form a nested array at position 7: a ascending and b descending give
  // [["a",0],["b",1]].
  for (std::size_t i = 0; i < index.columns.size(); ++i) {
    json += i > 0 ? ",[" : "[";
    AppendString(json, index.columns[i].name);
    json += ',';
    AppendFlag(json, index.columns[i].descending);
    json += ']';
  }
  json += "]]";
}

void AppendCheck(std::string& json, const CheckConstraint& check) {
  json += '[';
  AppendString(json, check.name);
  json += ',';
  AppendString(json, check.sql);
  json += ']';
}

template <typename Item, typename Append>
void AppendArray(std::string& json, std::string_view key, const std::vector<Item>& items,
                 Append append) {
  // The key is written without escaping, so it must hold no quote, backslash or control character.
  json += '"';
  json += key;
  json += "\":[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) json += ',';
    append(json, items[i]);
  }
  json += ']';
}

// ---- Reading -----------------------------------------------------------------

// An entry of a part of the design: an array whose elements are read by
// position; any element of another kind than the one asked for fails.
class Entry {
 public:
  // Keeps a reference, so the parsed value must outlive the entry.
  explicit Entry(const JsonValue& value) : value_(value) {}
  bool ok() const { return ok_ && value_.kind == JsonValue::Kind::array; }

  std::string Text(std::size_t i) {
    const JsonValue* element = At(i, JsonValue::Kind::string);
    return element != nullptr ? element->text : std::string();
  }
  // Null reads as the empty text.
  std::string TextOrNull(std::size_t i) {
    // A position past the end goes on to Text and fails there: a missing element does not count as
    // null.
    if (i < value_.items.size() && value_.items[i].kind == JsonValue::Kind::null) return {};
    return Text(i);
  }
  std::int64_t Number(std::size_t i) {
    const JsonValue* element = At(i, JsonValue::Kind::integer);
    return element != nullptr ? element->integer : 0;
  }
  int Small(std::size_t i) { return static_cast<int>(Number(i)); }
  bool Flag(std::size_t i) { return Number(i) != 0; }
  const std::vector<JsonValue>& Array(std::size_t i) {
    // Static, so that the reference returned for a missing array stays valid; the caller's loop
    // then runs zero times and ok() reports the failure.
    static const std::vector<JsonValue> none;
    const JsonValue* element = At(i, JsonValue::Kind::array);
    return element != nullptr ? element->items : none;
  }

 private:
  // A mismatch clears ok_ for good, and the readers go on with empty or zero values until they
  // test it. Elements beyond those asked for are not noticed.
  const JsonValue* At(std::size_t i, JsonValue::Kind kind) {
    if (value_.kind != JsonValue::Kind::array || i >= value_.items.size() ||
        value_.items[i].kind != kind) {
      ok_ = false;
      return nullptr;
    }
    return &value_.items[i];
  }

  const JsonValue& value_;
  bool ok_ = true;
};

Status Unreadable(const Table& table) {
  return Status::File("The catalog describes table '" + table.name +
                      "' in a form this program cannot read.");
}

Status ReadColumn(const JsonValue& value, Table& table) {
  Entry entry(value);
  Column column;
  column.name = entry.Text(0);
  column.sqliteName = entry.Text(1);
  const std::string typeName = entry.Text(2);
  column.size = entry.Small(3);
  column.notNull = entry.Flag(4);
  // Not stored on its own: it follows the NOT NULL flag.
  column.required = column.notNull;
  column.counter = entry.Flag(5);
  column.precision = entry.Small(6);
  column.scale = entry.Small(7);
  column.defaultValue = entry.TextOrNull(8);
  // Tested before the type is looked up, so that a missing type name is not reported as an unknown
  // type.
  if (!entry.ok()) return Unreadable(table);
  std::optional<JetType> type = FieldTypeNamed(typeName);
  if (!type) {
    return Status::File("The catalog holds an unknown type '" + typeName + "' for field '" +
                        column.name + "' of table '" + table.name + "'; the file is damaged.");
  }
  column.type = *type;
  table.columns.push_back(std::move(column));
  return Status::Ok();
}

Status ReadIndex(const JsonValue& value, Table& table) {
  Entry entry(value);
  Index index;
  index.sqliteName = entry.Text(0);
  index.name = entry.Text(1);
  index.primary = entry.Flag(2);
  index.unique = entry.Flag(3);
  index.disallowNull = entry.Flag(4);
  index.ignoreNulls = entry.Flag(5);
  index.foreign = entry.Flag(6);
  for (const JsonValue& field : entry.Array(7)) {
    Entry part(field);
    index.columns.push_back(IndexColumn{part.Text(0), part.Flag(1)});
    // Each field has its own Entry, whose failure the outer one does not see, so it is tested
    // here.
    if (!part.ok()) return Unreadable(table);
  }
  if (!entry.ok()) return Unreadable(table);
  table.indexes.push_back(std::move(index));
  return Status::Ok();
}

Status ReadCheck(const JsonValue& value, Table& table) {
  Entry entry(value);
  CheckConstraint check{entry.Text(0), entry.Text(1)};
  if (!entry.ok()) return Unreadable(table);
  table.checks.push_back(std::move(check));
  return Status::Ok();
}

// Each entry of the part `name` of the design, read by `read`.
Status ReadPart(const JsonValue& design, std::string_view name, Table& table,
                Status (*read)(const JsonValue&, Table&)) {
  const JsonValue* part = design.Member(name);
  // A missing part fails, while an empty array is valid and adds nothing.
  if (part == nullptr || part->kind != JsonValue::Kind::array) return Unreadable(table);
  for (const JsonValue& entry : part->items) ENGINE_RETURN_IF_ERROR(read(entry, table));
  return Status::Ok();
}

}  // namespace

std::string DesignJson(const Table& table) {
  std::string json;
  // Room for a design of short names, so that it is seldom copied as it grows.
  json.reserve(64 + 96 * (table.columns.size() + table.indexes.size() + table.checks.size()));
  json += '{';
  AppendArray(json, "Columns", table.columns, AppendColumn);
  json += ',';
  AppendArray(json, "Indexes", table.indexes, AppendIndex);
  json += ',';
  AppendArray(json, "Checks", table.checks, AppendCheck);
  json += '}';
  return json;
}

// Entries are appended, so the table should come with these lists empty, and with its name set for
// the messages. After a failure it keeps the entries read before.
Status ReadDesignJson(std::string_view json, Table& table) {
  std::optional<JsonValue> design = ParseJson(json);
  if (!design || design->kind != JsonValue::Kind::object) return Unreadable(table);
  ENGINE_RETURN_IF_ERROR(ReadPart(*design, "Columns", table, ReadColumn));
  ENGINE_RETURN_IF_ERROR(ReadPart(*design, "Indexes", table, ReadIndex));
  return ReadPart(*design, "Checks", table, ReadCheck);
}

}  // namespace engine::catalog
