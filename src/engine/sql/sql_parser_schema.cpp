// Schema statements: CREATE TABLE with its constraints, CREATE INDEX, DROP,
// and the type names that CREATE TABLE and PARAMETERS share.
#include <array>
#include <charconv>
#include <climits>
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
    TypeName{"IEEEDOUBLE", JetType::jetDouble},
    TypeName{"IEEESINGLE", JetType::jetSingle},
    TypeName{"INT", JetType::jetLong},
    TypeName{"INTEGER", JetType::jetLong},
    TypeName{"INTEGER1", JetType::jetByte},
    TypeName{"INTEGER2", JetType::jetShort},
    TypeName{"INTEGER4", JetType::jetLong},
    TypeName{"LOGICAL", JetType::jetBit},
    TypeName{"LOGICAL1", JetType::jetBit},
    TypeName{"LONG", JetType::jetLong},
    TypeName{"LONGBINARY", JetType::jetLongBinary},
    TypeName{"LONGTEXT", JetType::jetMemo},
    TypeName{"MEMO", JetType::jetMemo},
    TypeName{"MONEY", JetType::jetCurrency},
    TypeName{"NOTE", JetType::jetMemo},
    TypeName{"NUMBER", JetType::jetDouble},
    TypeName{"NUMERIC", JetType::jetDecimal, false, false, false, true},
    TypeName{"OLEOBJECT", JetType::jetLongBinary},
    TypeName{"REAL", JetType::jetSingle},
    TypeName{"SHORT", JetType::jetShort},
    TypeName{"SINGLE", JetType::jetSingle},
    TypeName{"SMALLINT", JetType::jetShort},
    TypeName{"STRING", JetType::jetText, false, false, true},
    TypeName{"TEXT", JetType::jetText, false, false, true},
    TypeName{"TIME", JetType::jetDateTime},
    TypeName{"TIMESTAMP", JetType::jetDateTime},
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
  context_ = "CREATE statement";
  if (IsKeyword(Keyword::kwView) || IsKeyword(Keyword::kwProcedure)) {
    Fail(Status::Syntax("Syntax error in CREATE statement near '" + NearText(Peek()) +
                        "': a stored query is created as a query definition, not executed."));
  } else {
    FailNear();
  }
  return std::nullopt;
}

// On TABLE: TABLE name ( column | CONSTRAINT ..., ... )
bool SqlParser::ParseCreateTable(ast::CreateTable& table) {
  context_ = "CREATE TABLE statement";
  Advance();
  if (!ParseName(table.table) || !Expect(SqlTokenKind::leftpT)) return false;
  do {
    if (IsKeyword(Keyword::kwConstraint)) {
      table.constraints.emplace_back();
      if (!ParseTableConstraint(table.constraints.back())) return false;
    } else {
      table.columns.emplace_back();
      if (!ParseColumn(table.columns.back())) return false;
    }
  } while (Accept(SqlTokenKind::commaT));
  return Expect(SqlTokenKind::rightpT);
}

// name type [(n)] { NOT NULL | CONSTRAINT ... | WITH COMPRESSION }
bool SqlParser::ParseColumn(ast::ColumnDef& column) {
  column.position = Position();
  if (!ParseName(column.name) || !ParseType(column.type)) return false;
  while (true) {
    if (IsKeyword(Keyword::kwNot)) {
      Advance();
      if (!ExpectKeyword(Keyword::kwNull)) return false;
      column.notNull = true;
    } else if (IsKeyword(Keyword::kwConstraint)) {
      column.constraints.emplace_back();
      if (!ParseColumnConstraint(column.constraints.back())) return false;
    } else if (IsKeyword(Keyword::kwWith) && (IsWord("COMPRESSION", 1) || IsWord("COMP", 1))) {
      Advance();  // Unicode compression of a text field: no meaning in our files
      Advance();
    } else {
      return true;
    }
  }
}

// A type name and, for TEXT and BINARY, an optional (n).
bool SqlParser::ParseType(ast::TypeSpec& type) {
  const TypeName* entry = nullptr;
  if (Kind() == SqlTokenKind::wordT) entry = FindTypeName(Text(Peek()));
  if (entry == nullptr) return FailNear();
  type.type = entry->type;
  type.counter = entry->counter;
  type.valueType = entry->valueType;
  type.keyword.assign(Text(Peek()));
  Advance();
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

// CONSTRAINT name PRIMARY KEY | UNIQUE | NOT NULL | REFERENCES table [(field)]
bool SqlParser::ParseColumnConstraint(ast::Constraint& constraint) {
  constraint.position = Position();
  Advance();
  if (!ParseName(constraint.name)) return false;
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
    if (!ParseName(constraint.referencedTable)) return false;
    return Kind() != SqlTokenKind::leftpT || ParseNameList(constraint.referencedColumns);
  }
  return FailNear();
}

// CONSTRAINT name PRIMARY KEY (fields) | UNIQUE (fields) | NOT NULL (fields)
//   | FOREIGN KEY (fields) REFERENCES table [(fields)]
bool SqlParser::ParseTableConstraint(ast::Constraint& constraint) {
  constraint.position = Position();
  Advance();
  if (!ParseName(constraint.name)) return false;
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
        !ExpectKeyword(Keyword::kwReferences) || !ParseName(constraint.referencedTable)) {
      return false;
    }
    return Kind() != SqlTokenKind::leftpT || ParseNameList(constraint.referencedColumns);
  }
  return FailNear();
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

// DROP TABLE name | DROP INDEX name ON table | DROP VIEW name | DROP PROCEDURE name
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
  if (AcceptKeyword(Keyword::kwView) || AcceptKeyword(Keyword::kwProcedure)) {
    drop.kind = ast::DropKind::view;
    return ParseName(drop.name);
  }
  return FailNear();
}

}  // namespace engine::sql
