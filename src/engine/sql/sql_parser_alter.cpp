// ALTER TABLE: fields added, changed and dropped, constraints added and
// dropped, one kind of change per statement.
#include <utility>

#include "engine/sql/sql_parser.h"

namespace engine::sql {

// ALTER TABLE name ADD ... | ALTER [COLUMN] column | DROP ...
bool SqlParser::ParseAlterTable(ast::AlterTable& alter) {
  context_ = "ALTER TABLE statement";
  Advance();
  if (!ExpectKeyword(Keyword::kwTable) || !ParseName(alter.table)) return false;
  if (IsWord("ADD")) return ParseAlterAdd(alter);
  if (IsKeyword(Keyword::kwDrop)) return ParseAlterDrop(alter);
  if (IsWord("ALTER")) {
    Advance();
    alter.kind = ast::AlterKind::alterColumn;
    if (AtColumnKeyword(true)) Advance();
    alter.columns.emplace_back();
    return ParseColumn(alter.columns.back());
  }
  return FailNear();
}

// ADD [CONSTRAINT name] constraint | ADD [COLUMN] column, [COLUMN] column ...
bool SqlParser::ParseAlterAdd(ast::AlterTable& alter) {
  Advance();
  if (StartsTableConstraint()) {
    alter.kind = ast::AlterKind::addConstraint;
    return ParseTableConstraint(alter.constraint);
  }
  alter.kind = ast::AlterKind::addColumns;
  do {
    if (AtColumnKeyword(true)) Advance();
    alter.columns.emplace_back();
    if (!ParseColumn(alter.columns.back())) return false;
  } while (Accept(SqlTokenKind::commaT));
  return true;
}

// DROP CONSTRAINT name | DROP [COLUMN] field, [COLUMN] field ...
bool SqlParser::ParseAlterDrop(ast::AlterTable& alter) {
  Advance();
  if (AcceptKeyword(Keyword::kwConstraint)) {
    alter.kind = ast::AlterKind::dropConstraint;
    alter.names.emplace_back();
    return ParseName(alter.names.back());
  }
  alter.kind = ast::AlterKind::dropColumns;
  do {
    if (AtColumnKeyword(false)) Advance();
    alter.names.emplace_back();
    if (!ParseName(alter.names.back())) return false;
  } while (Accept(SqlTokenKind::commaT));
  return true;
}

bool SqlParser::AtColumnKeyword(bool definition) const {
  if (!IsWord("COLUMN") || !StartsName(1)) return false;
  if (!definition) return true;
  // ADD COLUMN x LONG, but ADD Column TEXT(10): after a field named Column
  // comes its type, after the keyword a name and then a type.
  const SqlToken& type = Peek(2);
  if (type.kind != SqlTokenKind::wordT) return false;
  return IsTypeName(Text(type)) || IsWord("NATIONAL", 2);
}

}  // namespace engine::sql
