#include "dump_text.h"

#include <cstdio>
#include <utility>

namespace kelvra_test {

using engine::JetType;
using engine::genuine::Column;
using engine::genuine::Index;
using engine::genuine::QueryKind;
using engine::genuine::Relation;

namespace {

const std::pair<JetType, const char*> kTypeNames[] = {
    {JetType::jetBit, "BOOLEAN"},    {JetType::jetByte, "BYTE"},
    {JetType::jetShort, "INT"},      {JetType::jetLong, "LONG"},
    {JetType::jetCurrency, "MONEY"}, {JetType::jetSingle, "FLOAT"},
    {JetType::jetDouble, "DOUBLE"},  {JetType::jetDateTime, "SHORT_DATE_TIME"},
    {JetType::jetText, "TEXT"},      {JetType::jetMemo, "MEMO"},
    {JetType::jetBinary, "BINARY"},  {JetType::jetLongBinary, "OLE"},
    {JetType::jetGuid, "GUID"},
};
constexpr const char* kDecimalName = "NUMERIC";

const std::pair<QueryKind, const char*> kQueryKindNames[] = {
    {QueryKind::select, "SELECT"},
    {QueryKind::makeTable, "MAKE_TABLE"},
    {QueryKind::append, "APPEND"},
    {QueryKind::update, "UPDATE"},
    {QueryKind::remove, "DELETE"},
    {QueryKind::crosstab, "CROSS_TAB"},
    {QueryKind::dataDefinition, "DATA_DEFINITION"},
    {QueryKind::passThrough, "PASSTHROUGH"},
    {QueryKind::unionQuery, "UNION"},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const std::vector<DumpFlag<Index>> kIndexFlags = {{&Index::primary, "primary"},
                                                  {&Index::unique, "unique"},
                                                  {&Index::required, "required"},
                                                  {&Index::ignoreNulls, "ignorenulls"},
                                                  {&Index::foreign, "foreignkey"}};
const std::vector<DumpFlag<Relation>> kRelationFlags = {
    {&Relation::enforced, "enforced"},
    {&Relation::cascadeUpdate, "cascadeUpdates"},
    {&Relation::cascadeDelete, "cascadeDeletes"},
    {&Relation::cascadeNull, "cascadeNull"}};

std::string EscapeDumpText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeDumpText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 't') {
      out += '\t';
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else if (c == 'u' && i + 4 < text.size()) {
      i += 4;
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
  }
  return out;
}

std::string HexText(const engine::Value::Bytes& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

engine::Value::Bytes BytesFromHex(const std::string& hex) {
  engine::Value::Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])));
  }
  return bytes;
}

std::string DumpTypeName(const Column& column) {
  if (column.decimal) return kDecimalName;
  for (const auto& [type, name] : kTypeNames) {
    if (type == column.type) return name;
  }
  return "UNKNOWN";
}

bool SetDumpType(const std::string& name, Column& column) {
  if (name == kDecimalName) {
    column.type = JetType::jetText;
    column.decimal = true;
    return true;
  }
  for (const auto& [type, typeName] : kTypeNames) {
    if (name == typeName) {
      column.type = type;
      return true;
    }
  }
  return false;
}

const char* DumpQueryKindName(QueryKind kind) {
  for (const auto& [k, name] : kQueryKindNames) {
    if (k == kind) return name;
  }
  return "UNKNOWN";
}

std::optional<QueryKind> DumpQueryKind(const std::string& name) {
  for (const auto& [kind, kindName] : kQueryKindNames) {
    if (name == kindName) return kind;
  }
  return std::nullopt;
}

bool HasDumpFlag(const std::string& text, const std::string& flag) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    if (item == flag || item.rfind(flag + "=", 0) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace kelvra_test
