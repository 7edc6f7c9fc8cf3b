// Schema statements: CREATE TABLE with its constraints, CREATE INDEX, DROP,
// and the type names that CREATE TABLE and PARAMETERS share.
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/sql/sql_parser.h"

namespace engine::sql {
namespace {

struct TypeName {
  std::string_view name;  // upper case
  JetType type;
  bool counter = false;
  bool valueType = false;
  bool sized = false;    // takes (n)
  bool decimal = false;  // takes (precision [, scale])
};

constexpr std::array kTypeNames = {
    TypeName{"ALPHANUMERIC", JetType::jetText, false, false, true},
    TypeName{"AUTOINCREMENT", JetType::jetLong, true},
    TypeName{"BINARY", JetType::jetBinary, false, false, true},
    TypeName{"BIT", JetType::jetBit},
    TypeName{"BOOLEAN", JetType::jetBit},
    TypeName{"BYTE", JetType::jetByte},
    TypeName{"CHAR", JetType::jetText, false, false, true},
    TypeName{"CHARACTER", JetType::jetText, false, false, true},
    TypeName{"COUNTER", JetType::jetLong, true},
    TypeName{"CURRENCY", JetType::jetCurrency},
    TypeName{"DATE", JetType::jetDateTime},
    TypeName{"DATETIME", JetType::jetDateTime},
    TypeName{"DEC", JetType::jetDecimal, false, false, false, true},
    TypeName{"DECIMAL", JetType::jetDecimal, false, false, false, true},
    TypeName{"DOUBLE", JetType::jetDouble},
    TypeName{"FLOAT", JetType::jetDouble},
    TypeName{"FLOAT4", JetType::jetSingle},
    TypeName{"FLOAT8", JetType::jetDouble},
    TypeName{"GENERAL", JetType::jetLongBinary},
    TypeName{"GUID", JetType::jetGuid},
    TypeName{"IDENTITY", JetType::jetLong, true},
    TypeName{"IEEEDOUBLE", JetType::jetDouble},
    TypeName{"IEEESINGLE", JetType::jetSingle},
    TypeName{"IMAGE", JetType::jetLongBinary},
    TypeName{"INT", JetType::jetLong},
    TypeName{"INTEGER", JetType::jetLong},
    TypeName{"INTEGER1", JetType::jetByte},
    TypeName{"INTEGER2", JetType::jetShort},
    TypeName{"INTEGER4", JetType::jetLong},
    TypeName{"LOGICAL", JetType::jetBit},
    TypeName{"LOGICAL1", JetType::jetBit},
    TypeName{"LONG", JetType::jetLong},
    TypeName{"LONGBINARY", JetType::jetLongBinary},
    TypeName{"LONGCHAR", JetType::jetMemo},
    TypeName{"LONGTEXT", JetType::jetMemo},
    TypeName{"MEMO", JetType::jetMemo},
    TypeName{"MONEY", JetType::jetCurrency},
    TypeName{"NCHAR", JetType::jetText, false, false, true},
    TypeName{"NOTE", JetType::jetMemo},
    TypeName{"NTEXT", JetType::jetMemo},
    TypeName{"NUMBER", JetType::jetDouble},
    TypeName{"NUMERIC", JetType::jetDecimal, false, false, false, true},
    TypeName{"NVARCHAR", JetType::jetText, false, false, true},
    TypeName{"OLEOBJECT", JetType::jetLongBinary},
    TypeName{"REAL", JetType::jetSingle},
    TypeName{"SHORT", JetType::jetShort},
    TypeName{"SINGLE", JetType::jetSingle},
    TypeName{"SMALLINT", JetType::jetShort},
    TypeName{"STRING", JetType::jetText, false, false, true},
    TypeName{"TEXT", JetType::jetText, false, false, true},
    TypeName{"TIME", JetType::jetDateTime},
    TypeName{"TIMESTAMP", JetType::jetDateTime},
    TypeName{"TINYINT", JetType::jetByte},
    TypeName{"UNIQUEIDENTIFIER", JetType::jetGuid},
    TypeName{"VALUE", JetType::jetVariant, false, true},
    TypeName{"VARBINARY", JetType::jetBinary, false, false, true},
    TypeName{"VARCHAR", JetType::jetText, false, false, true},
    TypeName{"YESNO", JetType::jetBit},
};

// The size a TEXT or BINARY field has when none is written.
constexpr int kDefaultSize = 255;
// Jet's DECIMAL without a precision: DECIMAL(18, 0).
constexpr int kDefaultPrecision = 18;

// A size written in a type: one too large for an int is kept as INT_MAX,
// which no field type accepts.
int NumberOfSize(std::string_view digits) {
  long long size = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  return (error == std::errc() && size <= INT_MAX) ? static_cast<int>(size) : INT_MAX;
}

const TypeName* FindTypeName(std::string_view word) {
  for (const TypeName& entry : kTypeNames) {
    if (entry.name.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      char c = word[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == entry.name[i];
    }
    if (same) return &entry;
  }
  return nullptr;
}

}  // namespace

bool SqlParser::IsTypeName(std::string_view word) { return FindTypeName(word) != nullptr; }

std::optional<ast::Statement> SqlParser::ParseCreate() {
  Advance();
  if (IsKeyword(Keyword::kwTable)) {
    ast::CreateTable table;
    if (!ParseCreateTable(table)) return std::nullopt;
    return table;
  }
  if (IsKeyword(Keyword::kwIndex) || IsKeyword(Keyword::kwUnique)) {
    ast::CreateIndex index;
    if (!ParseCreateIndex(index)) return std::nullopt;
    return index;
  }
  if (IsKeyword(Keyword::kwView)) {
    ast::CreateQuery view;
    if (!ParseCreateView(view)) return std::nullopt;
    return view;
  }
  if (IsKeyword(Keyword::kwProcedure) || IsWord("PROC")) {
    ast::CreateQuery procedure;
    if (!ParseCreateProcedure(procedure)) return std::nullopt;
    return procedure;
  }
  context_ = "CREATE statement";
  FailNear();
  return std::nullopt;
}

// On TABLE: TABLE name ( column | constraint, ... )
bool SqlParser::ParseCreateTable(ast::CreateTable& table) {
  context_ = "CREATE TABLE statement";
  Advance();
  if (!ParseName(table.table) || !Expect(SqlTokenKind::leftpT)) return false;
  do {
    if (StartsTableConstraint()) {
      table.constraints.emplace_back();
      if (!ParseTableConstraint(table.constraints.back())) return false;
    } else {
      table.columns.emplace_back();
      if (!ParseColumn(table.columns.back())) return false;
    }
  } while (Accept(SqlTokenKind::commaT));
  return Expect(SqlTokenKind::rightpT);
}

// name type [(n)] { NOT NULL | NULL | DEFAULT value | WITH COMPRESSION
//   | [CONSTRAINT name] PRIMARY KEY | UNIQUE | NOT NULL | REFERENCES ... | CHECK (...) }
bool SqlParser::ParseColumn(ast::ColumnDef& column) {
  column.position = Position();
  if (!ParseName(column.name) || !ParseType(column.type)) return false;
  while (true) {
    if (IsKeyword(Keyword::kwNot)) {
      Advance();
      if (!ExpectKeyword(Keyword::kwNull)) return false;
      column.notNull = true;
    } else if (IsKeyword(Keyword::kwNull)) {
      Advance();  // Null allowed, as without it
    } else if (IsWord("DEFAULT")) {
      if (!ParseDefault(column)) return false;
    } else if (IsKeyword(Keyword::kwWith) && (IsWord("COMPRESSION", 1) || IsWord("COMP", 1))) {
      Advance();  // Unicode compression of a text field: no meaning in our files
      Advance();
    } else if (StartsColumnConstraint()) {
      column.constraints.emplace_back();
      if (!ParseColumnConstraint(column.constraints.back())) return false;
    } else {
      return true;
    }
  }
}

// DEFAULT value: a value above the comparisons, so that NOT NULL or a
// constraint may follow it.
bool SqlParser::ParseDefault(ast::ColumnDef& column) {
  Advance();
  if (column.defaultValue != nullptr) {
    return Fail(Status::Syntax("Field '" + column.name + "' has two DEFAULT values."));
  }
  const int start = Position();
  expressionStart_ = start;
  column.defaultValue = ParseOperand();
  if (column.defaultValue == nullptr) return false;
  column.defaultText = std::string(TextFrom(start));
  return true;
}

// A type name and, for TEXT and BINARY, an optional (n); for COUNTER,
// AUTOINCREMENT and IDENTITY an optional (seed, increment); for DECIMAL,
// DEC and NUMERIC an optional (precision [, scale]). The two-word
// forms CHARACTER VARYING, BINARY VARYING, BIT VARYING and NATIONAL
// CHAR[ACTER] [VARYING] name the same types as their first word (BIT
// VARYING is BINARY).
bool SqlParser::ParseType(ast::TypeSpec& type) {
  const int start = Position();
  const bool national = IsWord("NATIONAL") && (IsWord("CHAR", 1) || IsWord("CHARACTER", 1));
  if (national) Advance();
  const TypeName* entry = nullptr;
  if (Kind() == SqlTokenKind::wordT) entry = FindTypeName(Text(Peek()));
  const bool bitVarying = IsWord("BIT") && IsWord("VARYING", 1);
  if (bitVarying) entry = FindTypeName("VARBINARY");
  if (entry == nullptr) return FailNear();
  type.type = entry->type;
  type.counter = entry->counter;
  type.valueType = entry->valueType;
  Advance();
  if (entry->sized && IsWord("VARYING")) Advance();
  type.keyword.assign(TextFrom(start));
  if (entry->counter) return Kind() != SqlTokenKind::leftpT || ParseCounterSeed(type);
  if (entry->decimal) return ParseDecimalParts(type);
  if (!entry->sized) return true;
  type.size = kDefaultSize;
  if (!Accept(SqlTokenKind::leftpT)) return true;
  if (Kind() != SqlTokenKind::integerT) return FailNear();
  std::string_view digits = Text(Peek());
  type.size = NumberOfSize(digits);
  type.hasSize = true;
  Advance();
  return Expect(SqlTokenKind::rightpT);
}

// (seed, increment) after COUNTER, AUTOINCREMENT or IDENTITY.
bool SqlParser::ParseCounterSeed(ast::TypeSpec& type) {
  Advance();
  if (!ParseSignedInteger(type.seed) || !Expect(SqlTokenKind::commaT) ||
      !ParseSignedInteger(type.increment)) {
    return false;
  }
  type.hasSeed = true;
  return Expect(SqlTokenKind::rightpT);
}

// DECIMAL [(precision [, scale])].
bool SqlParser::ParseDecimalParts(ast::TypeSpec& type) {
  type.precision = kDefaultPrecision;
  type.scale = 0;
  if (!Accept(SqlTokenKind::leftpT)) return true;
  if (Kind() != SqlTokenKind::integerT) return FailNear();
  type.precision = NumberOfSize(Text(Peek()));
  Advance();
  if (Accept(SqlTokenKind::commaT)) {
    if (Kind() != SqlTokenKind::integerT) return FailNear();
    type.scale = NumberOfSize(Text(Peek()));
    Advance();
  }
  return Expect(SqlTokenKind::rightpT);
}

// [-] digits, within 64 bits.
bool SqlParser::ParseSignedInteger(std::int64_t& value) {
  const bool minus = Accept(SqlTokenKind::minusT);
  if (Kind() != SqlTokenKind::integerT) return FailNear();
  std::string_view digits = Text(Peek());
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 62;  // far beyond any LONG
  if (error != std::errc() || magnitude > kLimit) return FailNear();
  value = minus ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  Advance();
  return true;
}

bool SqlParser::StartsColumnConstraint() const {
  return IsKeyword(Keyword::kwConstraint) || IsKeyword(Keyword::kwPrimary) ||
         IsKeyword(Keyword::kwUnique) || IsKeyword(Keyword::kwReferences) || IsWord("CHECK");
}

bool SqlParser::StartsTableConstraint() const {
  if (IsKeyword(Keyword::kwConstraint)) return true;
  if (IsKeyword(Keyword::kwPrimary) || IsKeyword(Keyword::kwForeign)) {
    return IsKeyword(Keyword::kwKey, 1);
  }
  return (IsKeyword(Keyword::kwUnique) || IsWord("CHECK")) && Kind(1) == SqlTokenKind::leftpT;
}

// [CONSTRAINT name] PRIMARY KEY | UNIQUE | NOT NULL | REFERENCES table
//   [(field)] [ON ...] | CHECK (condition)
bool SqlParser::ParseColumnConstraint(ast::Constraint& constraint) {
  constraint.position = Position();
  if (AcceptKeyword(Keyword::kwConstraint) && !ParseName(constraint.name)) return false;
  if (AcceptKeyword(Keyword::kwPrimary)) {
    constraint.kind = ast::ConstraintKind::primaryKey;
    return ExpectKeyword(Keyword::kwKey);
  }
  if (AcceptKeyword(Keyword::kwUnique)) {
    constraint.kind = ast::ConstraintKind::unique;
    return true;
  }
  if (AcceptKeyword(Keyword::kwNot)) {
    constraint.kind = ast::ConstraintKind::notNull;
    return ExpectKeyword(Keyword::kwNull);
  }
  if (AcceptKeyword(Keyword::kwReferences)) {
    constraint.kind = ast::ConstraintKind::references;
    return ParseReferences(constraint);
  }
  if (IsWord("CHECK")) return ParseCheck(constraint);
  return FailNear();
}

// [CONSTRAINT name] PRIMARY KEY (fields) | UNIQUE (fields) | NOT NULL (fields)
//   | FOREIGN KEY (fields) REFERENCES table [(fields)] [ON ...] | CHECK (condition)
bool SqlParser::ParseTableConstraint(ast::Constraint& constraint) {
  constraint.position = Position();
  if (AcceptKeyword(Keyword::kwConstraint) && !ParseName(constraint.name)) return false;
  if (AcceptKeyword(Keyword::kwPrimary)) {
    constraint.kind = ast::ConstraintKind::primaryKey;
    return ExpectKeyword(Keyword::kwKey) && ParseNameList(constraint.columns);
  }
  if (AcceptKeyword(Keyword::kwUnique)) {
    constraint.kind = ast::ConstraintKind::unique;
    return ParseNameList(constraint.columns);
  }
  if (AcceptKeyword(Keyword::kwNot)) {
    constraint.kind = ast::ConstraintKind::notNull;
    return ExpectKeyword(Keyword::kwNull) && ParseNameList(constraint.columns);
  }
  if (AcceptKeyword(Keyword::kwForeign)) {
    constraint.kind = ast::ConstraintKind::foreignKey;
    if (!ExpectKeyword(Keyword::kwKey) || !ParseNameList(constraint.columns) ||
        !ExpectKeyword(Keyword::kwReferences)) {
      return false;
    }
    return ParseReferences(constraint);
  }
  if (IsWord("CHECK")) return ParseCheck(constraint);
  return FailNear();
}

// table [(fields)] [ON UPDATE action] [ON DELETE action]
bool SqlParser::ParseReferences(ast::Constraint& constraint) {
  if (!ParseName(constraint.referencedTable)) return false;
  if (Kind() == SqlTokenKind::leftpT && !ParseNameList(constraint.referencedColumns)) return false;
  return ParseReferentialActions(constraint);
}

// { ON UPDATE | ON DELETE } { CASCADE | SET NULL | NO ACTION }, each at most once.
bool SqlParser::ParseReferentialActions(ast::Constraint& constraint) {
  bool onUpdate = false;
  bool onDelete = false;
  while (IsKeyword(Keyword::kwOn) &&
         (IsKeyword(Keyword::kwUpdate, 1) || IsKeyword(Keyword::kwDelete, 1))) {
    Advance();
    const bool update = IsKeyword(Keyword::kwUpdate);
    bool& seen = update ? onUpdate : onDelete;
    if (seen) return FailNear();
    seen = true;
    Advance();
    ast::ReferentialAction action = ast::ReferentialAction::noAction;
    if (IsWord("CASCADE")) {
      action = ast::ReferentialAction::cascade;
      Advance();
    } else if (IsKeyword(Keyword::kwSet) && IsKeyword(Keyword::kwNull, 1)) {
      action = ast::ReferentialAction::setNull;
      Advance();
      Advance();
    } else if (IsWord("NO") && IsWord("ACTION", 1)) {
      Advance();
      Advance();
    } else {
      return FailNear();
    }
    (update ? constraint.onUpdate : constraint.onDelete) = action;
  }
  return true;
}

// CHECK (condition)
bool SqlParser::ParseCheck(ast::Constraint& constraint) {
  constraint.kind = ast::ConstraintKind::check;
  Advance();
  if (!Expect(SqlTokenKind::leftpT)) return false;
  const int start = Position();
  ++openQueries_;
  constraint.check = ParseClauseExpression();
  if (constraint.check == nullptr || !EndExpression()) return false;
  --openQueries_;
  constraint.checkText = std::string(TextFrom(start));
  return Expect(SqlTokenKind::rightpT);
}

// [UNIQUE] INDEX name ON table (field [ASC|DESC], ...)
//   [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
bool SqlParser::ParseCreateIndex(ast::CreateIndex& index) {
  context_ = "CREATE INDEX statement";
  index.unique = AcceptKeyword(Keyword::kwUnique);
  if (!ExpectKeyword(Keyword::kwIndex) || !ParseName(index.index) ||
      !ExpectKeyword(Keyword::kwOn) || !ParseName(index.table) || !Expect(SqlTokenKind::leftpT)) {
    return false;
  }
  do {
    ast::IndexColumn column;
    if (!ParseName(column.name)) return false;
    if (AcceptKeyword(Keyword::kwDesc)) {
      column.descending = true;
    } else {
      AcceptKeyword(Keyword::kwAsc);
    }
    index.columns.push_back(std::move(column));
  } while (Accept(SqlTokenKind::commaT));
  if (!Expect(SqlTokenKind::rightpT)) return false;
  if (!AcceptKeyword(Keyword::kwWith)) return true;
  if (AcceptKeyword(Keyword::kwPrimary)) {
    index.option = ast::IndexOption::primary;
    return true;
  }
  if (AcceptKeyword(Keyword::kwDisallow)) {
    index.option = ast::IndexOption::disallowNull;
    return ExpectKeyword(Keyword::kwNull);
  }
  if (AcceptKeyword(Keyword::kwIgnore)) {
    index.option = ast::IndexOption::ignoreNull;
    return ExpectKeyword(Keyword::kwNull);
  }
  return FailNear();
}

// DROP TABLE name | DROP INDEX name ON table | DROP VIEW name
//   | DROP PROC[EDURE] name
bool SqlParser::ParseDrop(ast::Drop& drop) {
  context_ = "DROP statement";
  Advance();
  if (AcceptKeyword(Keyword::kwTable)) {
    drop.kind = ast::DropKind::table;
    return ParseName(drop.name);
  }
  if (AcceptKeyword(Keyword::kwIndex)) {
    drop.kind = ast::DropKind::index;
    return ParseName(drop.name) && ExpectKeyword(Keyword::kwOn) && ParseName(drop.table);
  }
  if (AcceptKeyword(Keyword::kwView)) {
    drop.kind = ast::DropKind::view;
    return ParseName(drop.name);
  }
  if (IsKeyword(Keyword::kwProcedure) || IsWord("PROC")) {
    Advance();
    drop.kind = ast::DropKind::procedure;
    return ParseName(drop.name);
  }
  return FailNear();
}

}  // namespace engine::sql
