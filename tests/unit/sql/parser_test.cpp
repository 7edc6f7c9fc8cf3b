#include "engine/sql/parser.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/sql/ast_printer.h"
#include "engine/sql/nesting_limit.h"

namespace engine::sql {
namespace {

// The tree of a statement as one line of Jet SQL with every operation in
// parentheses, or "error: <description>".
std::string Parse(std::string_view text) {
  Result<ast::Statement> parsed = ParseStatement(text);
  if (!parsed.ok()) return "error: " + parsed.status().description();
  return ast::PrintStatement(*parsed, {.explicitGrouping = true});
}

struct Case {
  std::string_view text;
  std::string_view expected;
};

void CheckCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    EXPECT_EQ(Parse(c->text), c->expected);
  }
}

TEST(ParserTest, OperatorPrecedenceAndAssociativity) {
  const Case cases[] = {
      {"SELECT 1 + 2 * 3 - 4", "SELECT ((1 + (2 * 3)) - 4)"},
      {"SELECT a - b - c, a / b * c", "SELECT ((a - b) - c), ((a / b) * c)"},
      {"SELECT -2 ^ 2, 2 ^ -1, 2 ^ 3 ^ 2", "SELECT (-(2 ^ 2)), (2 ^ (-1)), ((2 ^ 3) ^ 2)"},
      {"SELECT -a * b, - -5, +x", "SELECT ((-a) * b), 5, (+x)"},
      {"SELECT a * b \\ c Mod d + e & f", "SELECT (((((a * b) \\ c) Mod d) + e) & f)"},
      {"SELECT a & b = c + d", "SELECT ((a & b) = (c + d))"},
      {"SELECT NOT a = b AND c OR d XOR e EQV f IMP g",
       "SELECT ((((((Not (a = b)) And c) Or d) Xor e) Eqv f) Imp g)"},
      {"SELECT a OR b AND NOT c", "SELECT (a Or (b And (Not c)))"},
      {"SELECT a IMP b IMP c", "SELECT ((a Imp b) Imp c)"},
      {"SELECT (a OR b) AND c", "SELECT ((a Or b) And c)"},
      {"SELECT a = 1 AND b LIKE \"x*\" AND c BETWEEN 1 + 1 AND 5 OR d IS NULL",
       "SELECT ((((a = 1) And (b Like \"x*\")) And (c Between (1 + 1) And 5)) Or (d Is Null))"},
      {"SELECT a NOT LIKE 'p' & q, b NOT BETWEEN 1 AND 2, c IS NOT NULL, d NOT IN (1, 2)",
       "SELECT (a Not Like (\"p\" & q)), (b Not Between 1 And 2), (c Is Not Null), (d Not In (1, "
       "2))"},
      {"SELECT a < b, a > b, a <= b, a >= b, a <> b",
       "SELECT (a < b), (a > b), (a <= b), (a >= b), (a <> b)"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

TEST(ParserTest, LiteralsNamesCallsAndSubqueries) {
  const Case cases[] = {
      {"SELECT 2147483647, 2147483648, 1.5, .5, 1e3, -2147483648",
       "SELECT 2147483647, 2147483648.0, 1.5, 0.5, 1000.0, -2147483648.0"},
      {R"(SELECT "a""b", 'it''s', "it's", '', True, False, Null)",
       R"(SELECT "a""b", "it's", "it's", "", True, False, Null)"},
      {R"(SELECT '''x''y''', """", "a""""b", 'q''')", R"(SELECT "'x'y'", """", "a""""b", "q'")"},
      {"SELECT {guid {00112233-4455-6677-8899-AABBCCDDEEFF}}",
       "SELECT {guid {00112233-4455-6677-8899-AABBCCDDEEFF}}"},
      {"SELECT [t].[a b], t.a, `x y`.z, [Order], t.Select",
       "SELECT t.[a b], t.a, [x y].z, [Order], t.Select"},
      {"SELECT Orders!OrderID, [Order Details]![Unit Price] FROM Orders",
       "SELECT Orders.OrderID, [Order Details].[Unit Price] FROM Orders"},
      {"SELECT Date, Value, Name, Parameters, Text, Top, Key FROM t",
       "SELECT Date, Value, Name, [Parameters], Text, [Top], [Key] FROM t"},
      {"SELECT *, t.*, [my t].* FROM t", "SELECT *, t.*, [my t].* FROM t"},
      {"SELECT Count(*), Left(a, 2), Right$(a, 1), Now(), Date()",
       "SELECT Count(*), Left(a, 2), Right$(a, 1), Now(), Date()"},
      {"SELECT (SELECT Max(b) FROM u) AS m, a IN (SELECT b FROM u)",
       "SELECT (SELECT Max(b) FROM u) AS m, (a In (SELECT b FROM u))"},
      {"SELECT EXISTS (SELECT * FROM t), NOT EXISTS (SELECT * FROM t)",
       "SELECT Exists (SELECT * FROM t), Not Exists (SELECT * FROM t)"},
      {"SELECT a > ALL (SELECT b FROM u), a = ANY (SELECT b FROM u), a <> SOME (SELECT b FROM u)",
       "SELECT (a > All (SELECT b FROM u)), (a = Any (SELECT b FROM u)), "
       "(a <> Some (SELECT b FROM u))"},
      {"SELECT a FROM t -- a comment with \"quotes", "SELECT a FROM t"},
      {"SELECT \"--\" FROM t;", "SELECT \"--\" FROM t"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

TEST(ParserTest, Queries) {
  const Case cases[] = {
      {"SELECT DISTINCT TOP 5 a, b AS [x y] INTO n IN \"o.mdb\" FROM t AS x, u y, v IN 'f.mdb' "
       "WHERE a > 1 GROUP BY a, b HAVING Count(*) > 1 ORDER BY a DESC, b ASC",
       "SELECT DISTINCT TOP 5 a, b AS [x y] INTO n IN \"o.mdb\" FROM t AS x, u AS y, v IN "
       "\"f.mdb\" WHERE (a > 1) GROUP BY a, b HAVING (Count(*) > 1) ORDER BY a DESC, b"},
      {"SELECT DISTINCTROW TOP 12.5 PERCENT * FROM t",
       "SELECT DISTINCTROW TOP 12.5 PERCENT * FROM t"},
      {"SELECT ALL a FROM t WITH OWNERACCESS OPTION", "SELECT a FROM t"},
      {"SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v ORDER BY 1",
       "SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v ORDER BY 1"},
      {"SELECT * FROM (a INNER JOIN b ON a.x = b.x) LEFT JOIN c ON b.y = c.y",
       "SELECT * FROM ((a INNER JOIN b ON (a.x = b.x)) LEFT JOIN c ON (b.y = c.y))"},
      {"SELECT * FROM a INNER JOIN (b LEFT OUTER JOIN c ON b.y = c.y) ON a.x = b.x "
       "RIGHT OUTER JOIN d ON d.k = a.k",
       "SELECT * FROM ((a INNER JOIN (b LEFT JOIN c ON (b.y = c.y)) ON (a.x = b.x)) "
       "RIGHT JOIN d ON (d.k = a.k))"},
      {"SELECT * FROM ((a INNER JOIN b ON a.x = b.x) INNER JOIN c ON c.x = a.x), d",
       "SELECT * FROM ((a INNER JOIN b ON (a.x = b.x)) INNER JOIN c ON (c.x = a.x)), d"},
      {"SELECT x.a FROM (SELECT a FROM t) AS x, (SELECT b FROM u UNION SELECT c FROM v) y",
       "SELECT x.a FROM (SELECT a FROM t) AS x, (SELECT b FROM u UNION SELECT c FROM v) AS y"},
      {"SELECT x.a FROM [SELECT a FROM t WHERE b > 1]. AS x, [select b FROM u].  y",
       "SELECT x.a FROM (SELECT a FROM t WHERE (b > 1)) AS x, (SELECT b FROM u) AS y"},
      {"SELECT * FROM [SELECT list]. AS x", "SELECT * FROM (SELECT list) AS x"},
      {"SELECT * FROM [SELECT list] AS x", "SELECT * FROM [SELECT list] AS x"},
      {"SELECT * FROM [Selection]. AS x", "error: Syntax error in FROM clause near '.'."},
      {"SELECT 1", "SELECT 1"},
      {"(SELECT a, b FROM t)", "SELECT a, b FROM t"},
      {"((SELECT a FROM t ORDER BY a))", "SELECT a FROM t ORDER BY a"},
      {"(SELECT a FROM t) UNION (SELECT b FROM u) ORDER BY 1",
       "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1"},
      {"(SELECT a FROM t UNION SELECT b FROM u) UNION ALL SELECT c FROM v",
       "SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v"},
      {"INSERT INTO t (a) (SELECT a FROM u)", "INSERT INTO t (a) SELECT a FROM u"},
      {"PARAMETERS p1 Long, [Start Date] DateTime, n Text(20), v Value; SELECT * FROM t",
       "PARAMETERS p1 LONG, [Start Date] DATETIME, n TEXT(20), v VALUE; SELECT * FROM t"},
      {"PARAMETERS p1 Short SELECT p1", "PARAMETERS p1 SHORT; SELECT p1"},
      {"TRANSFORM Sum(x) AS SumOfX SELECT a FROM t GROUP BY a PIVOT b",
       "TRANSFORM Sum(x) AS SumOfX SELECT a FROM t GROUP BY a PIVOT b"},
      {"TRANSFORM Count(*) SELECT a FROM t GROUP BY a ORDER BY a "
       "PIVOT Format(d, \"yyyy\") IN (\"2000\", \"2001\")",
       "TRANSFORM Count(*) SELECT a FROM t GROUP BY a ORDER BY a "
       "PIVOT Format(d, \"yyyy\") IN (\"2000\", \"2001\")"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

TEST(ParserTest, DataStatements) {
  const Case cases[] = {
      {"INSERT INTO t VALUES (1, \"x\", -5, Null)", "INSERT INTO t VALUES (1, \"x\", -5, Null)"},
      {"INSERT INTO t IN \"f.mdb\" (a, [b c]) VALUES (1, 2)",
       "INSERT INTO t IN \"f.mdb\" (a, [b c]) VALUES (1, 2)"},
      {"INSERT INTO t (a) SELECT a FROM u WHERE a > 0",
       "INSERT INTO t (a) SELECT a FROM u WHERE (a > 0)"},
      {"INSERT INTO t SELECT * FROM u", "INSERT INTO t SELECT * FROM u"},
      {"UPDATE t SET a = a + 1, t.b = \"x\" WHERE c IS NULL",
       "UPDATE t SET a = (a + 1), t.b = \"x\" WHERE (c Is Null)"},
      {"UPDATE a INNER JOIN b ON a.x = b.x SET a.f = b.g",
       "UPDATE (a INNER JOIN b ON (a.x = b.x)) SET a.f = b.g"},
      {"DELETE FROM t WHERE a = 1", "DELETE FROM t WHERE (a = 1)"},
      {"DELETE * FROM t", "DELETE * FROM t"},
      {"DELETE t.* FROM t INNER JOIN u ON t.a = u.a WHERE u.b = 2",
       "DELETE t.* FROM (t INNER JOIN u ON (t.a = u.a)) WHERE (u.b = 2)"},
      {"DELETE t.*, [u].* FROM t, u", "DELETE t.*, u.* FROM t, u"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

TEST(ParserTest, SchemaStatements) {
  const Case cases[] = {
      {"CREATE TABLE t (a LONG, b TEXT(20), c DATETIME)",
       "CREATE TABLE t (a LONG, b TEXT(20), c DATETIME)"},
      {"CREATE TABLE t (a COUNTER CONSTRAINT pk PRIMARY KEY, b TEXT NOT NULL CONSTRAINT u UNIQUE, "
       "c LONG CONSTRAINT fk REFERENCES u (id), d LONG CONSTRAINT r REFERENCES v, "
       "e LONG CONSTRAINT nn NOT NULL)",
       "CREATE TABLE t (a COUNTER CONSTRAINT pk PRIMARY KEY, b TEXT(255) NOT NULL "
       "CONSTRAINT u UNIQUE, c LONG CONSTRAINT fk REFERENCES u (id), d LONG CONSTRAINT r "
       "REFERENCES v, e LONG CONSTRAINT nn NOT NULL)"},
      {"CREATE TABLE t (a LONG, b LONG, CONSTRAINT pk PRIMARY KEY (a, b), CONSTRAINT k UNIQUE (b),"
       " CONSTRAINT f FOREIGN KEY (a, b) REFERENCES v (x, y), CONSTRAINT g FOREIGN KEY (b) "
       "REFERENCES w, CONSTRAINT n NOT NULL (a))",
       "CREATE TABLE t (a LONG, b LONG, CONSTRAINT pk PRIMARY KEY (a, b), CONSTRAINT k UNIQUE (b),"
       " CONSTRAINT f FOREIGN KEY (a, b) REFERENCES v (x, y), CONSTRAINT g FOREIGN KEY (b) "
       "REFERENCES w, CONSTRAINT n NOT NULL (a))"},
      {"CREATE TABLE t (CONSTRAINT pk PRIMARY KEY (a))",
       "CREATE TABLE t (CONSTRAINT pk PRIMARY KEY (a))"},
      {"create table [my table] (Parameters TEXT(10), [Date] DATETIME, Value TEXT(0) WITH "
       "COMPRESSION)",
       "CREATE TABLE [my table] ([Parameters] TEXT(10), Date DATETIME, Value TEXT(0))"},
      {"CREATE TABLE t (a BINARY, b VARBINARY(8), c BIT, d BOOLEAN, e LOGICAL, f LOGICAL1, "
       "g YESNO, h BYTE, i INTEGER1, j AUTOINCREMENT, k COUNTER, l CURRENCY, m MONEY, n DATE, "
       "o DATETIME, p TIME, q TIMESTAMP)",
       "CREATE TABLE t (a BINARY(255), b BINARY(8), c BIT, d BIT, e BIT, f BIT, g BIT, "
       "h BYTE, i BYTE, j COUNTER, k COUNTER, l CURRENCY, m CURRENCY, n DATETIME, o DATETIME, "
       "p DATETIME, q DATETIME)"},
      {"CREATE TABLE t (a DOUBLE, b FLOAT, c FLOAT8, d IEEEDOUBLE, e NUMBER, f NUMERIC, g GUID, "
       "h INT, i INTEGER, j INTEGER4, k LONG, l GENERAL, m LONGBINARY, n OLEOBJECT, o LONGTEXT, "
       "p MEMO, q NOTE, r INTEGER2, s SHORT, t SMALLINT, u FLOAT4, v IEEESINGLE, w REAL, "
       "x SINGLE, y ALPHANUMERIC(1), z CHAR(2), aa CHARACTER(3), ab STRING(4), ac VARCHAR(5), "
       "ad VALUE)",
       "CREATE TABLE t (a DOUBLE, b DOUBLE, c DOUBLE, d DOUBLE, e DOUBLE, f DECIMAL(18, 0), g "
       "GUID, "
       "h LONG, i LONG, j LONG, k LONG, l LONGBINARY, m LONGBINARY, n LONGBINARY, o MEMO, "
       "p MEMO, q MEMO, r SHORT, s SHORT, t SHORT, u SINGLE, v SINGLE, w SINGLE, x SINGLE, "
       "y TEXT(1), z TEXT(2), aa TEXT(3), ab TEXT(4), ac TEXT(5), ad VALUE)"},
      {"CREATE TABLE t (a DECIMAL, b NUMERIC(10), c DECIMAL (10, 2), d DEC(5,5))",
       "CREATE TABLE t (a DECIMAL(18, 0), b DECIMAL(10, 0), c DECIMAL(10, 2), d DECIMAL(5, 5))"},
      {"CREATE UNIQUE INDEX ix ON t (a, b DESC, c ASC) WITH PRIMARY",
       "CREATE UNIQUE INDEX ix ON t (a, b DESC, c) WITH PRIMARY"},
      {"CREATE INDEX ix ON t (a) WITH IGNORE NULL", "CREATE INDEX ix ON t (a) WITH IGNORE NULL"},
      {"CREATE INDEX ix ON t (a) WITH DISALLOW NULL",
       "CREATE INDEX ix ON t (a) WITH DISALLOW NULL"},
      {"DROP TABLE t", "DROP TABLE t"},
      {"DROP INDEX ix ON [t]", "DROP INDEX ix ON t"},
      {"DROP VIEW v", "DROP VIEW v"},
      {"DROP PROCEDURE p", "DROP PROCEDURE p"},
      {"DROP PROC [p q]", "DROP PROCEDURE [p q]"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// Jet 4's own forms: constraints without a name, referential actions,
// DEFAULT, CHECK, counters with a seed, the ANSI type names, ALTER TABLE,
// stored queries as statements, and PARAMETERS before action statements.
TEST(ParserTest, JetFourStatements) {
  const Case cases[] = {
      {"CREATE TABLE t (a LONG PRIMARY KEY, b TEXT(5) NULL UNIQUE, c LONG NOT NULL REFERENCES u "
       "(id) ON UPDATE CASCADE ON DELETE SET NULL, d LONG REFERENCES v ON DELETE CASCADE ON UPDATE "
       "NO ACTION)",
       "CREATE TABLE t (a LONG PRIMARY KEY, b TEXT(5) UNIQUE, c LONG NOT NULL REFERENCES u (id) ON "
       "UPDATE CASCADE ON DELETE SET NULL, d LONG REFERENCES v ON DELETE CASCADE)"},
      {"CREATE TABLE t (a LONG, b LONG, PRIMARY KEY (a), UNIQUE (a, b), FOREIGN KEY (b) "
       "REFERENCES u (x) ON DELETE CASCADE, CHECK (a < b), CONSTRAINT c CHECK (b > 0))",
       "CREATE TABLE t (a LONG, b LONG, PRIMARY KEY (a), UNIQUE (a, b), FOREIGN KEY (b) "
       "REFERENCES u (x) ON DELETE CASCADE, CHECK ((a < b)), CONSTRAINT c CHECK ((b > 0)))"},
      {"CREATE TABLE t (a TEXT(10) DEFAULT 'x' NOT NULL, b DATETIME DEFAULT Now(), c LONG DEFAULT "
       "-1 CHECK (c <> 0), d CURRENCY DEFAULT (1 + 2) * 3)",
       "CREATE TABLE t (a TEXT(10) NOT NULL DEFAULT \"x\", b DATETIME DEFAULT Now(), c LONG "
       "DEFAULT -1 CHECK ((c <> 0)), d CURRENCY DEFAULT ((1 + 2) * 3))"},
      {"CREATE TABLE t (a AUTOINCREMENT(100, 5), b IDENTITY, c COUNTER(1, 1))",
       "CREATE TABLE t (a COUNTER(100, 5), b COUNTER, c COUNTER(1, 1))"},
      {"CREATE TABLE t (a NVARCHAR(10), b NCHAR(2), c NTEXT, d TINYINT, e UNIQUEIDENTIFIER, "
       "f IMAGE, g LONGCHAR, h CHARACTER VARYING(3), i NATIONAL CHAR VARYING(4), j BIT VARYING(5),"
       " k BINARY VARYING(6), l NATIONAL CHARACTER(7))",
       "CREATE TABLE t (a TEXT(10), b TEXT(2), c MEMO, d BYTE, e GUID, f LONGBINARY, g MEMO, "
       "h TEXT(3), i TEXT(4), j BINARY(5), k BINARY(6), l TEXT(7))"},
      {"CREATE TABLE t (a DECIMAL, b DECIMAL(28, 28), c DEC(5), d NUMERIC(18, 4), e NUMERIC)",
       "CREATE TABLE t (a DECIMAL(18, 0), b DECIMAL(28, 28), c DECIMAL(5, 0), d DECIMAL(18, 4), "
       "e DECIMAL(18, 0))"},
      {"CREATE TABLE [Order Details] ([Order] LONG, [Date] DATETIME, `Select` TEXT(5))",
       "CREATE TABLE [Order Details] ([Order] LONG, Date DATETIME, [Select] TEXT(5))"},
      {"ALTER TABLE t ADD COLUMN x LONG NOT NULL DEFAULT 0",
       "ALTER TABLE t ADD COLUMN x LONG NOT NULL DEFAULT 0"},
      {"ALTER TABLE t ADD x TEXT(5), COLUMN y MEMO",
       "ALTER TABLE t ADD COLUMN x TEXT(5), COLUMN y MEMO"},
      {"ALTER TABLE t ADD Column TEXT(5)", "ALTER TABLE t ADD COLUMN Column TEXT(5)"},
      {"ALTER TABLE t ALTER COLUMN x TEXT(20)", "ALTER TABLE t ALTER COLUMN x TEXT(20)"},
      {"ALTER TABLE t ALTER x DOUBLE", "ALTER TABLE t ALTER COLUMN x DOUBLE"},
      {"ALTER TABLE t DROP COLUMN x, y", "ALTER TABLE t DROP COLUMN x, COLUMN y"},
      {"ALTER TABLE t DROP Column", "ALTER TABLE t DROP COLUMN Column"},
      {"ALTER TABLE t ADD CONSTRAINT pk PRIMARY KEY (a, b)",
       "ALTER TABLE t ADD CONSTRAINT pk PRIMARY KEY (a, b)"},
      {"ALTER TABLE t ADD FOREIGN KEY (a) REFERENCES u ON DELETE CASCADE",
       "ALTER TABLE t ADD FOREIGN KEY (a) REFERENCES u ON DELETE CASCADE"},
      {"ALTER TABLE t DROP CONSTRAINT [pk]", "ALTER TABLE t DROP CONSTRAINT pk"},
      {"CREATE VIEW v AS SELECT a  FROM t", "CREATE VIEW v AS SELECT a  FROM t"},
      {"CREATE VIEW v ([x y], z) AS SELECT a AS b, a + 1 FROM t UNION SELECT c, d FROM u",
       "CREATE VIEW v AS SELECT a AS [x y], a + 1 AS z FROM t UNION SELECT c, d FROM u"},
      {"CREATE PROCEDURE p (x LONG, [y z] TEXT(5)) AS DELETE FROM t WHERE a = x;",
       "CREATE PROCEDURE p (x LONG, [y z] TEXT(5)) AS DELETE FROM t WHERE a = x"},
      {"CREATE PROC p AS SELECT * FROM t", "CREATE PROCEDURE p AS SELECT * FROM t"},
      {"EXECUTE p 1, 'x', #1/2/2000#", "EXECUTE p 1, \"x\", #1/2/2000#"},
      {"EXEC p", "EXECUTE p"},
      {"PARAMETERS p Long; UPDATE t SET a = p", "PARAMETERS p LONG; UPDATE t SET a = p"},
      {"UPDATE DISTINCTROW t SET a = 1", "UPDATE t SET a = 1"},
      {"DELETE DISTINCTROW t.* FROM t", "DELETE t.* FROM t"},
      {"PARAMETERS p Text(5); INSERT INTO t VALUES (p)",
       "PARAMETERS p TEXT(5); INSERT INTO t VALUES (p)"},
      {"PARAMETERS p Long; DELETE FROM t WHERE a = p",
       "PARAMETERS p LONG; DELETE FROM t WHERE (a = p)"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// Jet 4's forms print as Jet SQL that parses back to the same tree.
TEST(ParserTest, JetFourStatementsPrintAndParseBack) {
  for (std::string_view text : {
           "CREATE TABLE t (a COUNTER(5, 2) PRIMARY KEY, b TEXT(5) NOT NULL DEFAULT 'x' UNIQUE, "
           "c LONG DEFAULT -(1 + 2) CHECK (c BETWEEN 1 AND 9), d LONG REFERENCES u ON UPDATE "
           "CASCADE ON DELETE SET NULL, FOREIGN KEY (a) REFERENCES v (x) ON DELETE CASCADE, "
           "CONSTRAINT k CHECK (a < c OR b LIKE 'x*'))",
           "ALTER TABLE t ADD COLUMN x LONG NOT NULL DEFAULT 0, COLUMN y MEMO",
           "ALTER TABLE t ALTER COLUMN x DOUBLE DEFAULT 1.5",
           "ALTER TABLE t DROP COLUMN x, y",
           "ALTER TABLE t ADD CONSTRAINT c CHECK (x <> 'a' & 'b')",
           "CREATE PROCEDURE p (x LONG) AS SELECT * FROM t WHERE a = x",
           "CREATE PROCEDURE p AS PARAMETERS x LONG; DELETE FROM t WHERE a = x",
           "CREATE VIEW v AS SELECT a FROM t ORDER BY a DESC",
           "PARAMETERS p TEXT(3); UPDATE t SET a = p WHERE b = p",
           "EXECUTE p 1, \"x\", Null",
       }) {
    SCOPED_TRACE(text);
    Result<ast::Statement> parsed = ParseStatement(text);
    ASSERT_TRUE(parsed.ok()) << parsed.status().description();
    const std::string grouped = ast::PrintStatement(*parsed, {.explicitGrouping = true});
    for (const std::string& printed : {ast::PrintStatement(*parsed), grouped}) {
      Result<ast::Statement> again = ParseStatement(printed);
      ASSERT_TRUE(again.ok()) << printed << ": " << again.status().description();
      EXPECT_EQ(ast::PrintStatement(*again, {.explicitGrouping = true}), grouped);
    }
  }
}

TEST(ParserTest, RefusalsNameWhatIsWrongAndWhere) {
  const Case cases[] = {
      // Expressions
      {"SELECT a b FROM t", "error: Syntax error (missing operator) in query expression 'a b'."},
      {"SELECT a FROM t WHERE a = 1 b = 2",
       "error: Syntax error (missing operator) in query expression 'a = 1 b = 2'."},
      {"SELECT a FROM t WHERE a = \"abc",
       "error: Syntax error in string in query expression 'a = \"abc'."},
      {"SELECT 'abc", "error: Syntax error in string in query expression ''abc'."},
      {"SELECT a FROM t WHERE a = #1/1/2000",
       "error: Syntax error in date in query expression 'a = #1/1/2000'."},
      {"SELECT #13/45/2000#", "error: Invalid date literal '#13/45/2000#'."},
      {"SELECT [abc FROM t", "error: Invalid bracketing of name '[abc FROM t'."},
      {"SELECT [] FROM t", "error: Invalid name '[]': a name cannot be empty."},
      {"SELECT a) FROM t", "error: Extra ) in query expression 'a)'."},
      {"SELECT a FROM t WHERE (a = 1))", "error: Extra ) in query expression '(a = 1))'."},
      {"SELECT (a FROM t",
       "error: Syntax error (missing closing parenthesis) in query expression '(a'."},
      {"SELECT (a, b) FROM t", "error: Syntax error (comma) in query expression '(a, b)'."},
      {"SELECT a FROM t WHERE a =", "error: Syntax error in query expression 'a ='."},
      {"SELECT a FROM t WHERE a = = 1", "error: Syntax error in query expression 'a = = 1'."},
      {"SELECT f(a b)", "error: Syntax error (missing operator) in query expression 'f(a b)'."},
      {"SELECT a ? b", "error: Invalid character '?' in query expression 'a ? b'."},
      {"SELECT a BETWEEN 1 OR 2",
       "error: Between operator without And in query expression 'a BETWEEN 1 OR 2'."},
      {"SELECT a IS 5", "error: Syntax error (IS without NULL) in query expression 'a IS 5'."},
      {"SELECT a FROM t WHERE EXISTS t",
       "error: Syntax error (EXISTS without a subquery) in query expression 'EXISTS t'."},
      {"SELECT 1e999", "error: The number '1e999' is out of the range of a Double."},
      {"SELECT {guid {xyz}}", "error: Invalid GUID literal '{guid {xyz}}'."},
      // Queries
      {"SELECT FROM t", "error: Syntax error in SELECT statement near 'FROM'."},
      {"SELECT a FROM", "error: Syntax error in FROM clause: the statement ends too early."},
      {"SELECT a FROM t x y", "error: Syntax error in FROM clause near 'y'."},
      {"SELECT a FROM t JOIN u ON t.x = u.x", "error: Syntax error in FROM clause near 'JOIN'."},
      {"SELECT a FROM t INNER JOIN u t.x = u.x", "error: Syntax error in JOIN operation near '.'."},
      {"SELECT a FROM t ORDER a", "error: Syntax error in ORDER BY clause near 'a'."},
      {"SELECT a FROM t GROUP BY",
       "error: Syntax error in GROUP BY clause: the statement ends too early."},
      {"SELECT a FROM t UNION b", "error: Syntax error in union query near 'b'."},
      {"SELECT * FROM (SELECT a FROM t",
       "error: Syntax error (missing closing parenthesis) in query expression '(SELECT a FROM "
       "t'."},
      {"SELECT a FROM t UNION ALL (SELECT b FROM u UNION SELECT c FROM v)",
       "error: A UNION in parentheses after UNION is not supported; write its SELECTs without "
       "the parentheses."},
      {"(SELECT a FROM t ORDER BY a) UNION SELECT b FROM u",
       "error: An ORDER BY in parentheses within a UNION query is not supported; write the "
       "ORDER BY after the last SELECT."},
      {"(SELECT a FROM t ORDER BY a) ORDER BY b",
       "error: The query has two ORDER BY clauses; write one, after its last SELECT."},
      {"(SELECT a FROM t",
       "error: Syntax error in SELECT statement: the statement ends too early."},
      {"SELECT * FROM t WHERE a = 1 ORDER BY b UNION SELECT 1",
       "error: Syntax error in ORDER BY clause near 'UNION'."},
      {"SELECT TOP 2.5 a FROM t",
       "error: Invalid TOP value '2.5': a number of records is a whole number (or write "
       "PERCENT)."},
      {"SELECT a FROM t; x", "error: Characters found after end of SQL statement near 'x'."},
      {"PARAMETERS p Foo; SELECT 1", "error: Syntax error in PARAMETERS declaration near 'Foo'."},
      {"PARAMETERS p Long; CREATE TABLE t (a LONG)",
       "error: Parameters are declared before a statement that takes none; only a query or an "
       "INSERT, UPDATE or DELETE statement may declare parameters."},
      {"TRANSFORM Sum(x) SELECT a FROM t GROUP BY a",
       "error: Syntax error in TRANSFORM statement: the statement ends too early."},
      // Schema statements
      {"CREATE TABLE t (a NUMBERS)",
       "error: Syntax error in CREATE TABLE statement near 'NUMBERS'."},
      {"CREATE TABLE t (a LONG(4))", "error: Syntax error in CREATE TABLE statement near '('."},
      {"CREATE TABLE t (a TEXT(1.5))", "error: Syntax error in CREATE TABLE statement near '1.5'."},
      {"CREATE TABLE t (a TEXT(10)",
       "error: Syntax error in CREATE TABLE statement: the statement ends too early."},
      {"CREATE TABLE t ()", "error: Syntax error in CREATE TABLE statement near ')'."},
      {"CREATE TABLE t (a LONG,)", "error: Syntax error in CREATE TABLE statement near ')'."},
      {"CREATE TABLE t (a LONG) x", "error: Syntax error in CREATE TABLE statement near 'x'."},
      {"CREATE TABLE t (a LONG PRIMARY)",
       "error: Syntax error in CREATE TABLE statement near ')'."},
      {"CREATE TABLE t (a LONG CHECK a > 0)",
       "error: Syntax error in CREATE TABLE statement near 'a'."},
      {"CREATE TABLE t (a LONG DEFAULT 1 DEFAULT 2)", "error: Field 'a' has two DEFAULT values."},
      {"CREATE TABLE t (a COUNTER(1))", "error: Syntax error in CREATE TABLE statement near ')'."},
      {"CREATE TABLE t (a LONG REFERENCES u ON DELETE RESTRICT)",
       "error: Syntax error in CREATE TABLE statement near 'RESTRICT'."},
      {"CREATE TABLE t (a LONG REFERENCES u ON DELETE CASCADE ON DELETE SET NULL)",
       "error: Syntax error in CREATE TABLE statement near 'DELETE'."},
      {"CREATE TABLE t (a LONG, CONSTRAINT pk PRIMARY (a))",
       "error: Syntax error in CREATE TABLE statement near '('."},
      {"CREATE TABLE t (a LONG, CONSTRAINT fk FOREIGN KEY (a) u (id))",
       "error: Syntax error in CREATE TABLE statement near 'u'."},
      {"CREATE TABLE t (Order LONG)",
       "error: Syntax error in CREATE TABLE statement near 'Order'."},
      {"CREATE VIEW v (x, y) AS SELECT 1",
       "error: The view 'v' names 2 field(s) in its list, and its query has 1."},
      {"CREATE VIEW v (x) AS SELECT * FROM t",
       "error: The view 'v' names its fields in a list, so its query must list each field instead "
       "of *."},
      {"CREATE VIEW v (x) AS TRANSFORM Count(*) SELECT a FROM t GROUP BY a PIVOT b",
       "error: The view 'v' names its fields in a list, which a crosstab query cannot have: its "
       "fields come from the values of its PIVOT."},
      {"CREATE VIEW v AS DELETE FROM t",
       "error: Syntax error in CREATE VIEW statement near "
       "'DELETE'."},
      {"CREATE PROCEDURE p (x LONG) AS PARAMETERS y LONG; SELECT x",
       "error: The procedure 'p' declares its parameters twice: in parentheses after its name "
       "and in a PARAMETERS declaration."},
      {"CREATE PROCEDURE p AS EXECUTE q",
       "error: The procedure 'p' would create or run another stored query; a procedure holds "
       "one statement that works on tables."},
      {"CREATE DATABASE x", "error: Syntax error in CREATE statement near 'DATABASE'."},
      {"CREATE INDEX ix ON t a", "error: Syntax error in CREATE INDEX statement near 'a'."},
      {"CREATE INDEX ix ON t (a) WITH NOTHING",
       "error: Syntax error in CREATE INDEX statement near 'NOTHING'."},
      {"DROP t", "error: Syntax error in DROP statement near 't'."},
      {"DROP INDEX ix", "error: Syntax error in DROP statement: the statement ends too early."},
      // Data statements
      {"INSERT INTO t VALUES (1, 2",
       "error: Syntax error in INSERT INTO statement: the statement ends too early."},
      {"INSERT INTO t VALUES (1 2)",
       "error: Syntax error (missing operator) in query expression '1 2'."},
      {"INSERT INTO t (a b) VALUES (1)", "error: Syntax error in INSERT INTO statement near 'b'."},
      {"INSERT t VALUES (1)", "error: Syntax error in INSERT INTO statement near 't'."},
      {"UPDATE t a = 1", "error: Syntax error in UPDATE statement near '='."},
      {"UPDATE t SET a = 1 WHERE",
       "error: Syntax error in WHERE clause: the statement ends too early."},
      {"DELETE a FROM t", "error: Syntax error in DELETE statement near 'a'."},
      // Statements
      {"CREATE TABLE t (a DECIMAL(10, ))",
       "error: Syntax error in CREATE TABLE statement near ')'."},
      {"ALTER TABLE t RENAME TO u", "error: Syntax error in ALTER TABLE statement near 'RENAME'."},
      {"ALTER TABLE t DROP CONSTRAINT",
       "error: Syntax error in ALTER TABLE statement: the "
       "statement ends too early."},
      {"EXECUTE", "error: Syntax error in EXECUTE statement: the statement ends too early."},
      {"FOO bar",
       "error: Invalid SQL statement near 'FOO'; expected ALTER, CREATE, DELETE, "
       "DROP, EXECUTE, INSERT, PARAMETERS, SELECT, TRANSFORM or UPDATE."},
      // Statements of Jet that are not run
      {"CREATE USER bob pw",
       "error: CREATE USER is a statement of Jet's workgroup security (users, groups, "
       "passwords and permissions), which Kelvra's database files do not have; it is not run."},
      {"GRANT SELECT ON TABLE t TO bob",
       "error: GRANT is a statement of Jet's workgroup security (users, groups, passwords and "
       "permissions), which Kelvra's database files do not have; it is not run."},
      {"alter database password new old",
       "error: alter database is a statement of Jet's workgroup security (users, groups, "
       "passwords and permissions), which Kelvra's database files do not have; it is not run."},
      {"BEGIN TRANSACTION",
       "error: BEGIN is not run: transactions are not statements here, and each statement is "
       "committed on its own as it succeeds."},
      {"SELECT * FROM t IN '' [ODBC;DSN=x]",
       "error: The external data [ODBC;DSN=x] is reached through ODBC or an installable driver "
       "of Jet (pass-through SQL, linked dBASE, Excel or text files), which Kelvra does not "
       "have; only database files can be named with IN."},
      {"SELECT * FROM [Excel 8.0;DATABASE=x.xls].[Sheet1$]",
       "error: The external data Excel 8.0;DATABASE=x.xls is reached through ODBC or an "
       "installable driver of Jet (pass-through SQL, linked dBASE, Excel or text files), which "
       "Kelvra does not have; only database files can be named with IN."},
      {"INSERT INTO t IN 'c:\\db' 'dBASE IV;' SELECT 1",
       "error: The external data 'dBASE IV;' is reached through ODBC or an installable driver "
       "of Jet (pass-through SQL, linked dBASE, Excel or text files), which Kelvra does not "
       "have; only database files can be named with IN."},
      {"   ", "error: The statement is empty."},
      {"-- only a comment", "error: The statement is empty."},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

TEST(ParserTest, RefusalsAreSyntaxErrors) {
  for (std::string_view text : {"SELECT a b", "CREATE TABLE t (a X)", "FOO", "SELECT #x#"}) {
    SCOPED_TRACE(text);
    Result<ast::Statement> parsed = ParseStatement(text);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.status().code(), StatusCode::syntaxError);
  }
}

TEST(ParserTest, DeepNestingIsRefusedInsteadOfOverflowingTheStack) {
  const std::string tooDeep = sql::TooComplex().description();
  auto repeat = [](std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const struct {
    std::string name;
    std::string text;
  } deep[] = {
      {"parentheses", "SELECT " + repeat("(", 20000) + "1" + repeat(")", 20000)},
      {"signs", "SELECT " + repeat("- ", 20000) + "1"},
      {"NOT", "SELECT " + repeat("NOT ", 20000) + "a"},
      {"calls", "SELECT " + repeat("f(", 20000) + "1" + repeat(")", 20000)},
      {"comparisons", "SELECT 1" + repeat(" = 1", 20000)},
      {"subqueries", "SELECT " + repeat("(SELECT ", 20000) + "1" + repeat(")", 20000)},
      {"joins", "SELECT * FROM a" + repeat(" INNER JOIN b ON 1", 20000)},
      {"nested sources", "SELECT * FROM " + repeat("(", 20000) + "a" + repeat(")", 20000)},
  };
  for (const auto& d : deep) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(Parse(d.text), "error: " + tooDeep);
  }
  // The deepest statement of each kind that parses prints whole and parses
  // back.
  // An operand parsed before its operator is known costs the parser no level
  // of that operator's own (the left side of "= 1" below).
  for (const auto& [open, close] :
       {std::pair{"- ", ""}, {"+ ", ""}, {"NOT ", ""}, {"f(", ")"}, {"(", ")"}})
    for (std::string_view tail : {"a + 1", "a = 1", "a + 1 = 1"}) {
      SCOPED_TRACE(std::string(open) + "..." + std::string(tail));
      const std::string operand(tail);
      int deepest = 0;
      for (int n = 1;
           n < 300 && ParseStatement("SELECT " + repeat(open, n) + operand + repeat(close, n)).ok();
           ++n) {
        deepest = n;
      }
      const std::string text = "SELECT " + repeat(open, deepest) + operand + repeat(close, deepest);
      Result<ast::Statement> parsed = ParseStatement(text);
      ASSERT_TRUE(parsed.ok());
      const std::string printed = ast::PrintStatement(*parsed);
      EXPECT_EQ(printed.find("..."), std::string::npos) << printed;
      Result<ast::Statement> again = ParseStatement(printed);
      ASSERT_TRUE(again.ok()) << again.status().description();
      EXPECT_EQ(ast::PrintStatement(*again), printed);
    }
  // Within the bound, nesting and long chains parse.
  EXPECT_EQ(Parse("SELECT " + repeat("(", 100) + "1" + repeat(")", 100)), "SELECT 1");
  EXPECT_EQ(Parse("SELECT 1" + repeat(" OR 1", 900)),
            "SELECT " + repeat("(", 900) + "1" + repeat(" Or 1)", 900));
  // Width is not depth: long lists, and chains of the operators of one level,
  // which make one node, are fine.
  for (std::string_view link : {" + 1", " - 1", " & 1", " Or 1", " Imp 1", " ^ 1", " * 1 / 1"}) {
    SCOPED_TRACE(link);
    Result<ast::Statement> chain = ParseStatement("SELECT 1" + repeat(link, 20000));
    ASSERT_TRUE(chain.ok()) << chain.status().description();
  }
  Result<ast::Statement> wide = ParseStatement("SELECT a" + repeat(", a", 20000));
  ASSERT_TRUE(wide.ok());
  EXPECT_EQ(
      std::get<ast::Query>(std::get<ast::SelectStatement>(*wide).body).selects[0].items.size(),
      20001u);
}

TEST(ParserTest, LiteralTypesAndTextSizes) {
  Result<ast::Statement> parsed = ParseStatement("INSERT INTO t VALUES (7, 3000000000, 0.5, 'x')");
  ASSERT_TRUE(parsed.ok());
  const auto& values = std::get<ast::Insert>(*parsed).values;
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0]->literal, Value::Long(7));
  EXPECT_EQ(values[1]->literal, Value::Double(3000000000.0));
  EXPECT_EQ(values[2]->literal, Value::Double(0.5));
  EXPECT_EQ(values[3]->literal, Value::Text("x"));

  parsed = ParseStatement("CREATE TABLE t (a TEXT, b TEXT(0), c TEXT(99999999999), d VALUE)");
  ASSERT_TRUE(parsed.ok());
  const auto& columns = std::get<ast::CreateTable>(*parsed).columns;
  EXPECT_EQ(columns[0].type.size, 255);
  EXPECT_FALSE(columns[0].type.hasSize);
  EXPECT_EQ(columns[1].type.size, 0);
  EXPECT_TRUE(columns[1].type.hasSize);
  EXPECT_EQ(columns[2].type.size, INT_MAX);
  EXPECT_TRUE(columns[3].type.valueType);
  EXPECT_EQ(columns[0].type.keyword, "TEXT");
}

TEST(ParserTest, DateLiteralsUseTheUsForms) {
  Result<ast::Statement> parsed =
      ParseStatement("SELECT #1/15/2000#, # 2000-01-15 #, #1/15/2000 6:00:00 PM#");
  ASSERT_TRUE(parsed.ok()) << parsed.status().description();
  const auto& items =
      std::get<ast::Query>(std::get<ast::SelectStatement>(*parsed).body).selects[0].items;
  EXPECT_EQ(items[0].expr->literal, Value::DateTime(36540));
  EXPECT_EQ(items[1].expr->literal, Value::DateTime(36540));
  EXPECT_EQ(items[2].expr->literal, Value::DateTime(36540.75));
}

TEST(ParserTest, PositionsPointIntoTheText) {
  Result<ast::Statement> parsed =
      ParseStatement("SELECT a + 1 FROM t INNER JOIN u ON t.x = u.x WHERE -b");
  ASSERT_TRUE(parsed.ok());
  const ast::Select& select =
      std::get<ast::Query>(std::get<ast::SelectStatement>(*parsed).body).selects[0];
  EXPECT_EQ(select.position, 0);
  EXPECT_EQ(select.items[0].expr->position, 7);            // a + 1 begins at a
  EXPECT_EQ(select.items[0].expr->args[1]->position, 11);  // 1
  EXPECT_EQ(select.from[0]->position, 18);                 // the join begins at t
  EXPECT_EQ(select.from[0]->right->position, 31);          // u
  EXPECT_EQ(select.where->position, 52);                   // -b begins at its sign

  // A query written [SELECT ...]. keeps the places of its parts in the statement.
  parsed = ParseStatement("SELECT q.a FROM [SELECT a FROM t WHERE x]. AS q");
  ASSERT_TRUE(parsed.ok());
  const ast::Source& derived =
      *std::get<ast::Query>(std::get<ast::SelectStatement>(*parsed).body).selects[0].from[0];
  ASSERT_EQ(derived.kind, ast::SourceKind::derived);
  EXPECT_EQ(derived.position, 16);                                     // the '['
  EXPECT_EQ(derived.derived->selects[0].items[0].expr->position, 24);  // a
  EXPECT_EQ(derived.derived->selects[0].where->position, 39);          // x
}

}  // namespace
}  // namespace engine::sql
