#include "dump_reader.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

#include "dump_text.h"
#include "engine/values/conversion.h"

namespace kelvra_test {
namespace {

using engine::JetType;
using engine::Result;
using engine::Status;
using engine::Value;
using namespace engine::genuine;

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == by) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::map<std::string, std::string> Attributes(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos)
      out[word] = "";
    else
      out[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return out;
}

Result<Column> ParseColumn(const std::vector<std::string>& f) {
  if (f.size() < 5) return Status::Internal("COLUMN line too short");
  Column c;
  c.name = UnescapeDumpText(f[2]);
  const std::string& type = f[3];
  std::map<std::string, std::string> a = Attributes(f[4] == "-" ? "" : f[4]);
  if (!SetDumpType(type, c)) return Status::Internal("type " + type);
  if (c.decimal) {
    c.precision = std::atoi(a["precision"].c_str());
    c.scale = std::atoi(a["scale"].c_str());
  }
  if (a.count("len")) c.size = std::atoi(a["len"].c_str());
  c.counter = a.count("auto") != 0 && c.type == JetType::jetLong;
  c.compressedUnicode = a.count("compressed") != 0;
  if (a.count("complex") || a.count("calculated") ||
      (a.count("auto") && c.type != JetType::jetLong))
    return Status::Internal("column kind " + f[4]);
  return c;
}

std::optional<std::int64_t> ParseUnits(const std::string& text, int scale) {
  // An exact decimal to an integer count of 10^-scale; the magnitude is
  // gathered unsigned, so that the lowest CURRENCY value fits.
  const bool negative = !text.empty() && text[0] == '-';
  std::uint64_t magnitude = 0;
  int fraction = -1;
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      fraction = 0;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (fraction >= 0) ++fraction;
  }
  for (int k = std::max(fraction, 0); k < scale; ++k) magnitude *= 10;
  if (!negative) return static_cast<std::int64_t>(magnitude);
  return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

double ParseReal(const std::string& text) {
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::strtod(text.c_str(), nullptr);
}

Result<Value> ParseValue(const Column& c, const std::string& text) {
  if (text == "\\N") return Value::Null();
  if (c.decimal) return Value::Text(text);
  switch (c.type) {
    case JetType::jetBit:
      return Value::Bit(text == "true");
    case JetType::jetByte:
      return Value::Byte(static_cast<std::uint8_t>(std::stoi(text)));
    case JetType::jetShort:
      return Value::Short(static_cast<std::int16_t>(std::stoi(text)));
    case JetType::jetLong:
      return Value::Long(static_cast<std::int32_t>(std::stol(text)));
    case JetType::jetCurrency: {
      std::optional<std::int64_t> units = ParseUnits(text, 4);
      if (!units) return Status::Internal("money " + text);
      return Value::Currency(*units);
    }
    case JetType::jetSingle:
      return Value::Single(static_cast<float>(ParseReal(text)));
    case JetType::jetDouble:
      return Value::Double(ParseReal(text));
    case JetType::jetDateTime:
      return Value::DateTime(ParseReal(text));
    case JetType::jetText:
      return Value::Text(UnescapeDumpText(text));
    case JetType::jetMemo:
      return Value::Memo(UnescapeDumpText(text));
    case JetType::jetGuid: {
      std::optional<Value::Bytes> guid = engine::ParseGuidText(text);
      if (!guid) return Status::Internal("guid " + text);
      return Value::Guid(*guid);
    }
    default: {
      Value::Bytes bytes = BytesFromHex(text);
      return c.type == JetType::jetBinary ? Value::Binary(bytes) : Value::LongBinary(bytes);
    }
  }
}

// Jackcess prints a query's PARAMETERS declaration with its names bare
// ("PARAMETERS User Name Text;"); Jet SQL brackets a name with a blank in it.
std::string BracketParameterNames(const std::string& sql) {
  const std::string prefix = "PARAMETERS ";
  if (sql.rfind(prefix, 0) != 0) return sql;
  const std::size_t end = sql.find(";\n");
  if (end == std::string::npos) return sql;
  std::string out = prefix;
  std::size_t start = prefix.size();
  while (start < end) {
    std::size_t comma = sql.find(", ", start);
    if (comma == std::string::npos || comma > end) comma = end;
    const std::string declaration = sql.substr(start, comma - start);
    const std::size_t space = declaration.rfind(' ');
    if (out.size() > prefix.size()) out += ", ";
    out += "[" + declaration.substr(0, space) + "]" + declaration.substr(space);
    start = comma + 2;
  }
  return out + sql.substr(end);
}

}  // namespace

Result<DumpDatabase> ReadDump(const std::string& text) {
  DumpDatabase db;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  Table* table = nullptr;
  std::vector<Row>* rows = nullptr;
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> f = Split(line, '\t');
    const std::string& tag = f[0];
    auto fail = [&](const std::string& why) {
      return Status::Internal("dump line " + std::to_string(number) + ": " + why);
    };
    if (tag == "TABLE" && f.size() >= 2) {
      db.schema.tables.emplace_back();
      db.rows.emplace_back();
      table = &db.schema.tables.back();
      rows = &db.rows.back();
      table->name = UnescapeDumpText(f[1]);
    } else if (tag == "COLUMN" && table != nullptr) {
      Result<Column> c = ParseColumn(f);
      if (!c.ok()) {
        db.unsupported.push_back(table->name + ": " + c.status().description());
        continue;
      }
      table->columns.push_back(*c);
    } else if (tag == "ROW" && table != nullptr) {
      if (f.size() != table->columns.size() + 1) return fail("row width");
      Row row;
      for (std::size_t i = 0; i < table->columns.size(); ++i) {
        Result<Value> v = ParseValue(table->columns[i], f[i + 1]);
        if (!v.ok()) return fail(v.status().description());
        row.push_back(*v);
        if (table->columns[i].counter && !v->IsNull())
          table->nextCounter = std::max<std::int64_t>(table->nextCounter, v->AsInteger() + 1);
      }
      rows->push_back(std::move(row));
      table->rowCount = static_cast<std::int64_t>(rows->size());
    } else if (tag == "INDEX" && table != nullptr && f.size() >= 5) {
      Index index;
      index.name = UnescapeDumpText(f[2]);
      SetDumpFlags(f[3], kIndexFlags, index);
      for (std::size_t i = 4; i < f.size(); ++i) {
        const std::size_t space = f[i].rfind(' ');
        index.columns.push_back(
            {UnescapeDumpText(f[i].substr(0, space)), f[i].substr(space + 1) == "DESC"});
      }
      table->indexes.push_back(index);
    } else if (tag == "PROP" && table != nullptr && f.size() >= 5) {
      // Column properties that the schema models: Required and DefaultValue.
      const std::string owner = UnescapeDumpText(f[1]);
      for (Column& c : table->columns) {
        if (owner != table->name + "." + c.name) continue;
        if (f[2] == "Required") c.required = f[4] == "true";
        if (f[2] == "DefaultValue") c.defaultValue = UnescapeDumpText(f[4]);
      }
    } else if (tag == "END" && f.size() >= 2) {
      table = nullptr;
      rows = nullptr;
    } else if (tag == "RELATIONSHIP" && f.size() >= 5) {
      Relation r;
      r.name = UnescapeDumpText(f[1]);
      r.referencedTable = UnescapeDumpText(f[2]);
      r.table = UnescapeDumpText(f[3]);
      SetDumpFlags(f[4], kRelationFlags, r);
      for (std::size_t i = 5; i + 1 < f.size(); i += 2) {
        r.referencedColumns.push_back(UnescapeDumpText(f[i]));
        r.columns.push_back(UnescapeDumpText(f[i + 1]));
      }
      if (HasDumpFlag(f[4], "leftJoin") || HasDumpFlag(f[4], "rightJoin"))
        db.unsupported.push_back("join kind of " + r.name);
      db.schema.relations.push_back(r);
    } else if (tag == "QUERY" && f.size() >= 5) {
      Query q;
      q.name = UnescapeDumpText(f[1]);
      q.kind = DumpQueryKind(f[2]).value_or(QueryKind::select);
      q.sql = BracketParameterNames(UnescapeDumpText(f[4]));
      db.schema.queries.push_back(q);
    } else if (tag == "LINKED" || tag == "ATTACHMENT" || tag == "MULTIVALUE" || tag == "VERSION" ||
               tag == "COMPLEXVALUE") {
      db.unsupported.push_back(line);
    } else if (tag == "ERROR") {
      return fail(line);
    }
  }
  return db;
}

Status VectorRowSource::ForEachRow(const Table& table, const RowSink& sink) {
  for (std::size_t i = 0; i < schema_.tables.size(); ++i) {
    if (schema_.tables[i].name != table.name) continue;
    for (const Row& row : rows_[i]) {
      Status s = sink(row);
      if (!s.ok()) return s;
    }
  }
  return Status::Ok();
}

}  // namespace kelvra_test
