#include "engine/sql/statement_head.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::sql {
namespace {

std::string KindName(StatementKind kind) {
  switch (kind) {
    case StatementKind::unknown:
      return "unknown";
    case StatementKind::query:
      return "query";
    case StatementKind::createTable:
      return "createTable";
    case StatementKind::createIndex:
      return "createIndex";
    case StatementKind::createView:
      return "createView";
    case StatementKind::createProcedure:
      return "createProcedure";
    case StatementKind::alterTable:
      return "alterTable";
    case StatementKind::dropTable:
      return "dropTable";
    case StatementKind::dropIndex:
      return "dropIndex";
    case StatementKind::dropView:
      return "dropView";
    case StatementKind::dropProcedure:
      return "dropProcedure";
    case StatementKind::insert:
      return "insert";
    case StatementKind::update:
      return "update";
    case StatementKind::remove:
      return "remove";
    case StatementKind::makeTable:
      return "makeTable";
  }
  return "?";
}

// kind object=... table=... procedure=..., the empty parts left out.
std::string Summary(std::string_view text) {
  StatementSummary summary = SummarizeStatement(text);
  std::string out = KindName(summary.kind);
  if (!summary.object.empty()) out += " object=" + summary.object;
  if (!summary.table.empty()) out += " table=" + summary.table;
  if (!summary.procedure.empty()) out += " procedure=" + summary.procedure;
  return out;
}

// What the full Jet SQL mode confirms and how it runs a statement comes from
// its first words, names in brackets or grave accents unquoted.
TEST(StatementHeadTest, KindsAndNames) {
  struct Case {
    std::string_view text;
    std::string_view summary;
  };
  const Case cases[] = {
      {"SELECT * FROM t", "query"},
      {"select a, b INTO [New t] FROM t", "makeTable table=New t"},
      {"SELECT (SELECT x INTO y FROM z) FROM t", "query"},
      {"SELECT a FROM t UNION SELECT b INTO u FROM v", "query"},
      {"(SELECT a FROM t) UNION (SELECT b FROM u)", "query"},
      {"TRANSFORM Sum(a) SELECT b FROM t GROUP BY b PIVOT c", "query"},
      {"PARAMETERS p Long; SELECT * FROM t WHERE a = p", "query"},
      {"PARAMETERS [p;q] Text(5); DELETE FROM t WHERE a = [p;q]", "remove table=t"},
      {"CREATE TABLE [Order Details] (a LONG)", "createTable object=Order Details"},
      {"CREATE UNIQUE INDEX ix ON `t t` (a)", "createIndex object=ix table=t t"},
      {"CREATE INDEX ix ON t (a)", "createIndex object=ix table=t"},
      {"CREATE VIEW v AS SELECT 1", "createView object=v"},
      {"CREATE PROC p AS SELECT 1", "createProcedure object=p"},
      {"CREATE USER bob", "unknown"},
      {"ALTER TABLE t ADD COLUMN a LONG", "alterTable object=t"},
      {"ALTER DATABASE PASSWORD x y", "unknown"},
      {"DROP TABLE t", "dropTable object=t"},
      {"DROP INDEX ix ON [t]", "dropIndex object=ix table=t"},
      {"DROP VIEW v", "dropView object=v"},
      {"DROP PROCEDURE p", "dropProcedure object=p"},
      {"INSERT INTO [t] ([a]) VALUES (1)", "insert table=t"},
      {"UPDATE (t INNER JOIN u ON t.a = u.a) SET t.b = 1", "update table=t"},
      {"DELETE FROM t WHERE a = 1", "remove table=t"},
      {"DELETE * FROM [t]", "remove table=t"},
      {"DELETE o.* FROM Orders AS o INNER JOIN c ON o.c = c.id WHERE c.x = o.y",
       "remove table=Orders"},
      {"DELETE t.* FROM t INNER JOIN u ON t.a = u.a", "remove table=t"},
      {"DELETE DISTINCTROW o.* FROM Orders o INNER JOIN u ON o.a = u.a", "remove table=Orders"},
      {"UPDATE DISTINCTROW [t] SET a = 1", "update table=t"},
      {"EXECUTE [my proc] 1, 2", "unknown procedure=my proc"},
      {"EXEC p", "unknown procedure=p"},
      {"GRANT SELECT ON TABLE t TO bob", "unknown"},
      {"", "unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Summary(c.text), c.summary);
  }
}

}  // namespace
}  // namespace engine::sql
