#include "dump_format.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "dump_text.h"
#include "engine/values/ole_date.h"
#include "engine/values/text_form.h"

namespace kelvra_test {
namespace {

using engine::JetType;
using engine::Value;
using engine::genuine::Column;
using engine::genuine::Schema;
using engine::genuine::Table;

std::string Attributes(const Column& c) {
  std::vector<std::string> parts;
  if (!c.decimal && (c.type == JetType::jetText || c.type == JetType::jetBinary)) {
    parts.push_back("len=" + std::to_string(c.size));
  }
  if (c.decimal) {
    parts.push_back("precision=" + std::to_string(c.precision) +
                    " scale=" + std::to_string(c.scale));
  }
  if (c.counter) parts.emplace_back("auto");
  if (c.calculated) parts.emplace_back("calculated");
  if (c.compressedUnicode) parts.emplace_back("compressed");
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
  return out.empty() ? "-" : out;
}

// The shortest text that reads back as the same number, without an exponent.
template <typename T>
std::string ShortestPlain(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
  std::string sci(buffer, result.ptr);
  const auto e = sci.find('e');
  const int exponent = std::stoi(sci.substr(e + 1));
  std::string mantissa = sci.substr(0, e);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits += c;
  }
  std::string out;
  if (exponent < 0) {
    out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
    out = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
          digits.substr(static_cast<std::size_t>(exponent) + 1);
  }
  return (negative ? "-" : "") + out;
}

std::string Currency(std::int64_t units) {
  const bool negative = units < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(units) + 1 : static_cast<std::uint64_t>(units);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%s%llu.%04llu", negative ? "-" : "",
                static_cast<unsigned long long>(magnitude / 10000),
                static_cast<unsigned long long>(magnitude % 10000));
  return buffer;
}

// yyyy-MM-dd HH:mm:ss[.SSS]: the whole part the day, the fraction's absolute
// value the time of day, to the nearest millisecond.
std::string DateText(double serial) {
  double day = std::trunc(serial);
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(serial - day) * 86400000.0));
  if (ms >= 86400000) {
    ms -= 86400000;
    day += 1;
  }
  const auto parts = engine::CivilFromDays(static_cast<std::int64_t>(day));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02lld:%02lld:%02lld", parts.year,
                parts.month, parts.day, static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60));
  std::string out = buffer;
  if (ms % 1000 != 0) {
    std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(ms % 1000));
    out += buffer;
  }
  return out;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

void WriteIndexes(const Table& table, std::ostream& out) {
  auto indexes = table.indexes;
  std::sort(indexes.begin(), indexes.end(),
            [](const auto& a, const auto& b) { return LessNoCase(a.name, b.name); });
  for (const auto& index : indexes) {
    out << "INDEX\t" << EscapeDumpText(table.name) << '\t' << EscapeDumpText(index.name) << '\t'
        << DumpFlagsText(index, kIndexFlags);
    for (const auto& c : index.columns) {
      out << '\t' << EscapeDumpText(c.name) << (c.descending ? " DESC" : " ASC");
    }
    out << '\n';
  }
}

engine::Status WriteTable(engine::genuine::GenuineReader& reader, const Table& table,
                          std::ostream& out) {
  out << "TABLE\t" << EscapeDumpText(table.name) << '\n';
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    const Column& c = table.columns[i];
    out << "COLUMN\t" << i + 1 << '\t' << EscapeDumpText(c.name) << '\t' << DumpTypeName(c) << '\t'
        << Attributes(c) << '\n';
    if (!c.notRead.empty())
      out << "NOTREAD\t" << EscapeDumpText(c.name) << '\t' << c.notRead << '\n';
    const std::string owner = EscapeDumpText(table.name) + "." + EscapeDumpText(c.name);
    if (c.required) out << "PROP\t" << owner << "\tRequired\tBOOLEAN\ttrue\n";
    if (!c.defaultValue.empty()) {
      out << "PROP\t" << owner << "\tDefaultValue\tMEMO\t" << EscapeDumpText(c.defaultValue)
          << '\n';
    }
  }
  out << "HEADER";
  for (const auto& c : table.columns) out << '\t' << EscapeDumpText(c.name);
  out << "\nTYPES";
  for (const auto& c : table.columns) out << '\t' << DumpTypeName(c);
  out << '\n';
  std::int64_t rows = 0;
  ENGINE_RETURN_IF_ERROR(reader.ForEachRow(table, [&](const engine::genuine::Row& row) {
    out << "ROW";
    for (std::size_t i = 0; i < row.size(); ++i) out << '\t' << DumpValue(row[i], table.columns[i]);
    out << '\n';
    ++rows;
    return engine::Status::Ok();
  }));
  out << "ROWS\t" << rows << '\n';
  WriteIndexes(table, out);
  out << "END\t" << EscapeDumpText(table.name) << '\n';
  return engine::Status::Ok();
}

void WriteRelations(const Schema& schema, std::ostream& out) {
  auto relations = schema.relations;
  std::sort(relations.begin(), relations.end(),
            [](const auto& a, const auto& b) { return LessNoCase(a.name, b.name); });
  for (const auto& r : relations) {
    out << "RELATIONSHIP\t" << EscapeDumpText(r.name) << '\t' << EscapeDumpText(r.referencedTable)
        << '\t' << EscapeDumpText(r.table) << '\t' << DumpFlagsText(r, kRelationFlags);
    for (std::size_t i = 0; i < r.columns.size(); ++i) {
      out << '\t' << EscapeDumpText(r.referencedColumns[i]) << '\t' << EscapeDumpText(r.columns[i]);
    }
    out << '\n';
  }
}

void WriteQueries(const Schema& schema, std::ostream& out) {
  auto queries = schema.queries;
  std::sort(queries.begin(), queries.end(),
            [](const auto& a, const auto& b) { return LessNoCase(a.name, b.name); });
  for (const auto& q : queries) {
    out << "QUERY\t" << EscapeDumpText(q.name) << '\t' << DumpQueryKindName(q.kind) << '\t'
        << (q.name.rfind("~", 0) == 0 ? "hidden" : "-") << '\t' << EscapeDumpText(q.sql) << '\n';
  }
  for (const auto& q : schema.queriesNotRead) {
    out << "QUERYNOTREAD\t" << EscapeDumpText(q.name) << '\t' << EscapeDumpText(q.reason) << '\n';
  }
  for (const auto& o : schema.otherObjects) {
    out << "OTHER\t" << EscapeDumpText(o.name) << '\t' << EscapeDumpText(o.reason) << '\n';
  }
}

}  // namespace

std::string DumpValue(const Value& value, const Column& column) {
  if (value.IsNull()) return "\\N";
  switch (value.type()) {
    case JetType::jetBit:
      return value.AsInteger() != 0 ? "true" : "false";
    case JetType::jetByte:
    case JetType::jetShort:
    case JetType::jetLong:
      return std::to_string(value.AsInteger());
    case JetType::jetCurrency:
      return Currency(value.CurrencyUnits());
    case JetType::jetSingle:
      return ShortestPlain(static_cast<float>(value.AsDouble()));
    case JetType::jetDouble:
      return ShortestPlain(value.AsDouble());
    case JetType::jetDateTime:
      return DateText(value.AsDouble());
    case JetType::jetText:
    case JetType::jetMemo:
      return column.decimal ? value.AsText() : EscapeDumpText(value.AsText());
    case JetType::jetGuid:
      return engine::GuidText(value.AsBytes());
    case JetType::jetBinary:
    case JetType::jetLongBinary:
      return HexText(value.AsBytes());
    default:
      return "?";
  }
}

engine::Status WriteDump(engine::genuine::GenuineReader& reader, const std::string& fileName,
                         std::ostream& out) {
  const Schema& schema = reader.schema();
  out << "JETDUMP\t1\t" << fileName << '\n';
  auto tables = schema.tables;
  std::sort(tables.begin(), tables.end(),
            [](const auto& a, const auto& b) { return LessNoCase(a.name, b.name); });
  for (const auto& table : tables) ENGINE_RETURN_IF_ERROR(WriteTable(reader, table, out));
  WriteRelations(schema, out);
  WriteQueries(schema, out);
  out << "END\n";
  return engine::Status::Ok();
}

}  // namespace kelvra_test
