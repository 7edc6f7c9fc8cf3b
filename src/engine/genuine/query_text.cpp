#include "engine/genuine/query_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include "engine/sql/sql_lexer.h"

namespace engine::genuine {
namespace {

enum Attribute : int {
  attrKind = 1,
  attrParameter = 2,
  attrFlags = 3,
  attrRemoteDatabase = 4,
  attrSource = 5,
  attrColumn = 6,
  attrJoin = 7,
  attrWhere = 8,
  attrGroupBy = 9,
  attrHaving = 10,
  attrOrderBy = 11,
};

enum SelectFlag : int {
  selectStar = 0x01,
  selectDistinct = 0x02,
  selectOwnerAccess = 0x04,
  selectDistinctRow = 0x08,
  selectTop = 0x10,
  selectPercent = 0x20,
};

constexpr int kUnionDistinct = 0x02;
constexpr int kCrosstabPivot = 0x01;
constexpr int kCrosstabRowHeading = 0x02;
constexpr int kAppendValue = 0x8000;
constexpr const char* kUnionFirst = "X7YZ_____1";
constexpr const char* kUnionSecond = "X7YZ_____2";

Status CannotRebuild(const std::string& reason) { return Status::Semantic(reason); }

std::string Bracketed(const std::string& name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name;
  return "[" + name + "]";
}

// A dotted name ("db.table") bracketed part by part.
std::string BracketedPath(const std::string& name) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = name.find('.', start);
    out += Bracketed(name.substr(start, dot - start));
    if (dot == std::string::npos) return out;
    out += '.';
    start = dot + 1;
  }
}

// An update target as Access kept it (Table1.col1, [Table2].[col1]):
// the parts it bracketed stay bracketed, and a part that is no plain name
// is bracketed, so that the rebuilt SET parses and a query written back
// keeps the target as it was.
std::string TargetPath(const std::string& name) {
  std::string out, part;
  auto flush = [&] {
    const bool keep = (part.size() >= 2 && part.front() == '[' && part.back() == ']') ||
                      (sql::IsWordText(part) && !sql::IsReserved(sql::KeywordOf(part)));
    out += keep ? part : Bracketed(part);
    part.clear();
  };
  bool inBrackets = false;
  for (char ch : name) {
    if (ch == '.' && !inBrackets) {
      flush();
      out += '.';
      continue;
    }
    if (ch == '[') inBrackets = true;
    if (ch == ']') inBrackets = false;
    part += ch;
  }
  flush();
  return out;
}

std::string Alias(const std::string& alias) {
  return alias.empty() ? "" : " AS " + Bracketed(alias);
}

std::string Joined(const std::vector<std::string>& items, const std::string& separator = ", ") {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

class QueryRows {
 public:
  explicit QueryRows(const std::vector<QueryRow>& rows) : rows_(rows) {}
  std::vector<const QueryRow*> All(int attribute) const {
    std::vector<const QueryRow*> found;
    for (const auto& row : rows_) {
      if (row.attribute == attribute) found.push_back(&row);
    }
    return found;
  }
  // The one row of an attribute, or an empty row; more than one is damage.
  Result<QueryRow> One(int attribute) const {
    const auto found = All(attribute);
    if (found.size() > 1) {
      return CannotRebuild("it has " + std::to_string(found.size()) + " rows of attribute " +
                           std::to_string(attribute) + " where one is expected");
    }
    return found.empty() ? QueryRow{} : *found[0];
  }

 private:
  const std::vector<QueryRow>& rows_;
};

// A source of FROM: a table or query, or a join of two sources.
struct Source {
  std::string key;   // the name join rows use: the alias, else the table
  std::string text;  // a table's text
  std::unique_ptr<Source> left, right;
  int joinType = 0;
  std::vector<std::string> conditions;

  bool Holds(const std::string& name) const {
    if (left) return left->Holds(name) || right->Holds(name);
    return key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  }
  std::string Text(bool topLevel) const {
    if (!left) return text;
    static const char* const kJoins[] = {"", " INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
    std::string on =
        conditions.size() > 1 ? "(" + Joined(conditions, ") AND (") + ")" : conditions.front();
    std::string out = left->Text(false) + kJoins[joinType] + right->Text(false) + " ON " + on;
    return topLevel ? out : "(" + out + ")";
  }
};

std::unique_ptr<Source> Table(const QueryRow& row) {
  auto source = std::make_unique<Source>();
  source->key = row.name2.empty() ? row.name1 : row.name2;
  if (!row.expression.empty()) source->text = Bracketed(row.expression) + ".";
  source->text += BracketedPath(row.name1) + Alias(row.name2);
  return source;
}

// Takes the source holding `name` out of `sources`; a table of that name when none does.
std::unique_ptr<Source> TakeSource(std::vector<std::unique_ptr<Source>>& sources,
                                   const std::string& name) {
  for (auto it = sources.begin(); it != sources.end(); ++it) {
    if ((*it)->Holds(name)) {
      auto found = std::move(*it);
      sources.erase(it);
      return found;
    }
  }
  QueryRow row;
  row.name1 = name;
  return Table(row);
}

Result<std::string> FromClause(const QueryRows& rows) {
  std::vector<std::unique_ptr<Source>> sources;
  for (const auto* row : rows.All(attrSource)) sources.push_back(Table(*row));
  for (const auto* join : rows.All(attrJoin)) {
    if (join->flag < 1 || join->flag > 3) {
      return CannotRebuild("a join has the unknown type " + std::to_string(join->flag));
    }
    Source* both = nullptr;
    for (auto& source : sources) {
      if (source->Holds(join->name1) && source->Holds(join->name2)) both = source.get();
    }
    if (both != nullptr) {
      if (!both->left || both->joinType != join->flag) {
        return CannotRebuild("its joins of '" + join->name1 + "' and '" + join->name2 +
                             "' disagree");
      }
      both->conditions.insert(both->conditions.begin(), join->expression);
      continue;
    }
    auto joined = std::make_unique<Source>();
    joined->left = TakeSource(sources, join->name1);
    joined->right = TakeSource(sources, join->name2);
    joined->joinType = join->flag;
    joined->conditions.push_back(join->expression);
    sources.push_back(std::move(joined));
  }
  std::vector<std::string> texts;
  texts.reserve(sources.size());
  for (const auto& source : sources) texts.push_back(source->Text(true));
  return Joined(texts);
}

std::string RemoteDatabase(const std::string& path, const std::string& type) {
  if (path.empty() && type.empty()) return "";
  return " IN '" + path + "'" + (type.empty() ? "" : " [" + type + "]");
}

std::string ParameterType(const QueryRow& row) {
  switch (row.flag) {
    case 1:
      return "Bit";
    case 2:
      return "Byte";
    case 3:
      return "Short";
    case 4:
      return "Long";
    case 5:
      return "Currency";
    case 6:
      return "IEEESingle";
    case 7:
      return "IEEEDouble";
    case 8:
      return "DateTime";
    case 9:
      return "Binary";
    case 10:
      return row.extra > 0 ? "Text(" + std::to_string(row.extra) + ")" : "Text";
    case 11:
      return "LongBinary";
    case 12:
      return "Memo";
    case 15:
      return "Guid";
    default:
      return "Value";
  }
}

std::string Parameters(const QueryRows& rows) {
  std::vector<std::string> items;
  for (const auto* row : rows.All(attrParameter)) {
    items.push_back(Bracketed(row->name1) + " " + ParameterType(*row));
  }
  return items.empty() ? "" : "PARAMETERS " + Joined(items) + "; ";
}

std::string ColumnText(const QueryRow& row) { return row.expression + Alias(row.name1); }

using RowFilter = bool (*)(const QueryRow&);

struct SelectParts {
  int flags = 0;
  std::string topCount;
  std::vector<std::string> columns;
  std::string into;  // " INTO ..." of a make-table query
  RowFilter groupFilter = nullptr;
};

Result<std::string> SelectBody(const QueryRows& rows, const SelectParts& parts) {
  std::string sql;
  if ((parts.flags & selectDistinct) != 0) sql += "DISTINCT ";
  if ((parts.flags & selectDistinctRow) != 0) sql += "DISTINCTROW ";
  if ((parts.flags & selectTop) != 0) {
    sql += "TOP " + parts.topCount + ((parts.flags & selectPercent) != 0 ? " PERCENT " : " ");
  }
  std::vector<std::string> columns = parts.columns;
  if ((parts.flags & selectStar) != 0) columns.emplace_back("*");
  if (columns.empty()) return CannotRebuild("it has no output columns");
  sql += Joined(columns) + parts.into;
  auto from = FromClause(rows);
  if (!from.ok()) return from.status();
  if (!from->empty()) {
    auto remote = rows.One(attrRemoteDatabase);
    if (!remote.ok()) return remote.status();
    sql += " FROM " + from.value() + RemoteDatabase(remote->name1, remote->expression);
  }
  auto where = rows.One(attrWhere);
  if (!where.ok()) return where.status();
  if (!where->expression.empty()) sql += " WHERE " + where->expression;
  std::vector<std::string> groups;
  for (const auto* row : rows.All(attrGroupBy)) {
    if (parts.groupFilter == nullptr || parts.groupFilter(*row)) groups.push_back(row->expression);
  }
  if (!groups.empty()) sql += " GROUP BY " + Joined(groups);
  auto having = rows.One(attrHaving);
  if (!having.ok()) return having.status();
  if (!having->expression.empty()) sql += " HAVING " + having->expression;
  return sql;
}

std::string OrderBy(const QueryRows& rows) {
  std::vector<std::string> items;
  for (const auto* row : rows.All(attrOrderBy)) {
    const bool descending = row->name1 == "D" || row->name1 == "d";
    items.push_back(row->expression + (descending ? " DESC" : ""));
  }
  return items.empty() ? "" : " ORDER BY " + Joined(items);
}

std::vector<std::string> Columns(const QueryRows& rows, RowFilter keep) {
  std::vector<std::string> columns;
  for (const auto* row : rows.All(attrColumn)) {
    if (keep == nullptr || keep(*row)) columns.push_back(ColumnText(*row));
  }
  return columns;
}

Result<SelectParts> PartsOf(const QueryRows& rows, RowFilter keepColumn) {
  auto flags = rows.One(attrFlags);
  if (!flags.ok()) return flags.status();
  SelectParts parts;
  parts.flags = flags->flag;
  parts.topCount = flags->name1;
  parts.columns = Columns(rows, keepColumn);
  return parts;
}

Result<std::string> SelectStatement(const QueryRows& rows, const SelectParts& parts) {
  auto body = SelectBody(rows, parts);
  if (!body.ok()) return body.status();
  std::string sql = "SELECT " + body.value() + OrderBy(rows);
  if ((parts.flags & selectOwnerAccess) != 0) sql += " WITH OWNERACCESS OPTION";
  return sql;
}

bool IsRowHeading(const QueryRow& row) { return (row.flag & kCrosstabRowHeading) != 0; }
bool IsPivot(const QueryRow& row) { return (row.flag & kCrosstabPivot) != 0; }
bool IsCrosstabValue(const QueryRow& row) { return !IsRowHeading(row) && !IsPivot(row); }
bool IsAppendValue(const QueryRow& row) { return (row.flag & kAppendValue) != 0; }
bool IsNotAppendValue(const QueryRow& row) { return !IsAppendValue(row); }

Result<std::string> Crosstab(const QueryRows& rows) {
  auto parts = PartsOf(rows, IsRowHeading);
  if (!parts.ok()) return parts.status();
  parts->groupFilter = IsRowHeading;
  std::vector<const QueryRow*> values, pivots;
  for (const auto* row : rows.All(attrColumn)) {
    if (IsCrosstabValue(*row)) values.push_back(row);
    if (IsPivot(*row)) pivots.push_back(row);
  }
  if (values.size() != 1 || pivots.size() != 1) {
    return CannotRebuild("a crosstab needs one value and one pivot column");
  }
  auto body = SelectBody(rows, parts.value());
  if (!body.ok()) return body.status();
  return "TRANSFORM " + ColumnText(*values[0]) + " SELECT " + body.value() + OrderBy(rows) +
         " PIVOT " + pivots[0]->expression;
}

Result<std::string> Append(const QueryRows& rows, const QueryRow& kind) {
  std::vector<std::string> targets, values;
  for (const auto* row : rows.All(attrColumn)) {
    if (!row->name2.empty()) targets.push_back(BracketedPath(row->name2));
    if (IsAppendValue(*row)) values.push_back(row->expression);
  }
  std::string sql = "INSERT INTO " + BracketedPath(kind.name1);
  if (!targets.empty()) sql += " (" + Joined(targets) + ")";
  sql += RemoteDatabase(kind.name2, kind.expression);
  if (!values.empty()) return sql + " VALUES (" + Joined(values) + ")";
  auto parts = PartsOf(rows, IsNotAppendValue);
  if (!parts.ok()) return parts.status();
  auto select = SelectStatement(rows, parts.value());
  if (!select.ok()) return select.status();
  return sql + " " + select.value();
}

Result<std::string> Update(const QueryRows& rows) {
  auto from = FromClause(rows);
  if (!from.ok()) return from.status();
  auto remote = rows.One(attrRemoteDatabase);
  if (!remote.ok()) return remote.status();
  std::vector<std::string> sets;
  for (const auto* row : rows.All(attrColumn)) {
    sets.push_back(TargetPath(row->name2) + " = " + row->expression);
  }
  if (from->empty() || sets.empty())
    return CannotRebuild("an update needs a table and a field to set");
  std::string sql = "UPDATE " + from.value() + RemoteDatabase(remote->name1, remote->expression) +
                    " SET " + Joined(sets);
  auto where = rows.One(attrWhere);
  if (!where.ok()) return where.status();
  if (!where->expression.empty()) sql += " WHERE " + where->expression;
  return sql;
}

// A union part as stored: trimmed, without a final ';'.
std::string UnionPart(std::string sql) {
  while (!sql.empty() && (std::isspace(static_cast<unsigned char>(sql.back())) ||
                          sql.back() == ';' || sql.back() == '\0')) {
    sql.pop_back();
  }
  std::size_t start = 0;
  while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start]))) ++start;
  return sql.substr(start);
}

Result<std::string> Union(const QueryRows& rows) {
  std::string first, second;
  for (const auto* row : rows.All(attrSource)) {
    if (row->name2 == kUnionFirst) first = UnionPart(row->expression);
    if (row->name2 == kUnionSecond) second = UnionPart(row->expression);
  }
  if (first.empty() || second.empty()) return CannotRebuild("a part of the union is missing");
  auto flags = rows.One(attrFlags);
  if (!flags.ok()) return flags.status();
  const bool distinct = (flags->flag & kUnionDistinct) != 0;
  return first + (distinct ? " UNION " : " UNION ALL ") + second + OrderBy(rows);
}

// What a delete query names before FROM. Access keeps the fields the user
// listed, but a delete removes whole records of the table they belong to, so
// each field becomes its table's "t.*" (the form Jet SQL writes for choosing
// the table); unqualified fields, or none, become "*".
std::vector<std::string> DeleteTargets(const QueryRows& rows) {
  std::vector<std::string> targets;
  bool star = false;
  for (const auto* row : rows.All(attrColumn)) {
    const std::string& field = row->expression;
    const std::size_t dot = field.rfind('.');
    if (dot == std::string::npos || dot == 0) {
      star = true;
      continue;
    }
    const std::string target = field.substr(0, dot) + ".*";
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) {
      targets.push_back(target);
    }
  }
  if (targets.empty() || star) return {"*"};
  return targets;
}

Result<std::string> SqlOf(QueryKind kind, const QueryRows& rows, const QueryRow& kindRow) {
  switch (kind) {
    case QueryKind::select: {
      auto parts = PartsOf(rows, nullptr);
      if (!parts.ok()) return parts.status();
      return SelectStatement(rows, parts.value());
    }
    case QueryKind::makeTable: {
      auto parts = PartsOf(rows, nullptr);
      if (!parts.ok()) return parts.status();
      if (kindRow.name1.empty()) return CannotRebuild("a make-table query names no table");
      parts->into = " INTO " + BracketedPath(kindRow.name1) +
                    RemoteDatabase(kindRow.name2, kindRow.expression);
      return SelectStatement(rows, parts.value());
    }
    case QueryKind::append:
      if (kindRow.name1.empty()) return CannotRebuild("an append query names no table");
      return Append(rows, kindRow);
    case QueryKind::update:
      return Update(rows);
    case QueryKind::remove: {
      auto parts = PartsOf(rows, nullptr);
      if (!parts.ok()) return parts.status();
      parts->columns = DeleteTargets(rows);
      parts->flags &= ~selectStar;
      auto body = SelectBody(rows, parts.value());
      if (!body.ok()) return body.status();
      return "DELETE " + body.value();
    }
    case QueryKind::crosstab:
      return Crosstab(rows);
    case QueryKind::unionQuery:
      return Union(rows);
    case QueryKind::dataDefinition:
    case QueryKind::passThrough:
      if (kindRow.expression.empty()) return CannotRebuild("its SQL text is empty");
      return UnionPart(kindRow.expression);
  }
  return CannotRebuild("its kind is unknown");
}

// The kind code (1 select ... 9 union) of the object flags' bits 0xF0.
int KindFromObjectFlags(std::uint32_t flags) {
  static constexpr int kCodes[] = {1, 6, 5, 4, 3, 2, 7, 8, 9};
  const std::uint32_t slot = (flags & 0xF0) >> 4;
  return slot < std::size(kCodes) ? kCodes[slot] : 0;
}

}  // namespace

Result<Query> RebuildQuery(const std::string& name, std::uint32_t objectFlags,
                           const std::vector<QueryRow>& rows) {
  if (rows.empty()) return CannotRebuild("its rows in MSysQueries are missing");
  const QueryRows byAttribute(rows);
  auto kindRow = byAttribute.One(attrKind);
  if (!kindRow.ok()) return kindRow.status();
  const int code =
      byAttribute.All(attrKind).empty() ? KindFromObjectFlags(objectFlags) : kindRow->flag;
  if (code < 1 || code > 9) {
    return CannotRebuild("it is of an unknown kind (" + std::to_string(code) + ")");
  }
  Query query;
  query.name = name;
  query.kind = static_cast<QueryKind>(code - 1);
  auto sql = SqlOf(query.kind, byAttribute, kindRow.value());
  if (!sql.ok()) return sql.status();
  const bool standard =
      query.kind != QueryKind::dataDefinition && query.kind != QueryKind::passThrough;
  query.sql = (standard ? Parameters(byAttribute) : "") + sql.value();
  return query;
}

}  // namespace engine::genuine
