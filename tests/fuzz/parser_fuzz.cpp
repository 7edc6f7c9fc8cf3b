// Fuzz target for the engine's Jet SQL parser: the input is parsed as it is,
// and also spliced into one of a set of valid statements (the bytes replace a
// stretch of it), so that the fuzzer reaches deep into every statement form
// from the first run. Nothing may crash, overflow the stack or trip a
// sanitizer; a refusal must carry a description, and an accepted statement
// must print as Jet SQL that parses back to the same tree: parse, print,
// parse again, and the two trees, shown with every grouping, are one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/sql/ast_printer.h"
#include "engine/sql/nesting_limit.h"
#include "engine/sql/parser.h"
#include "splice.h"

namespace {

constexpr std::string_view kStatements[] = {
    "CREATE TABLE t (a COUNTER CONSTRAINT pk PRIMARY KEY, b TEXT(20) NOT NULL, c DATETIME, "
    "CONSTRAINT fk FOREIGN KEY (b) REFERENCES u (x))",
    "CREATE UNIQUE INDEX ix ON t (a, b DESC) WITH DISALLOW NULL",
    "DROP INDEX ix ON t",
    "INSERT INTO t (a, b) VALUES (1, \"x\", #1/15/2000#, -2.5E3, Null)",
    "INSERT INTO t IN \"f.mdb\" SELECT * FROM u WHERE u.a IN (1, 2, 3)",
    "UPDATE t INNER JOIN u ON t.a = u.a SET t.b = u.b & 'x' WHERE t.c BETWEEN 1 AND 2",
    "DELETE t.* FROM t WHERE NOT EXISTS (SELECT * FROM u WHERE u.a = t.a)",
    "SELECT DISTINCT TOP 5 PERCENT a, Count(*) AS n FROM (t LEFT JOIN u ON t.a = u.a) "
    "RIGHT JOIN v ON v.b = u.b GROUP BY a HAVING Sum(b) > 2 ^ -1 ORDER BY a DESC",
    "SELECT a FROM t UNION ALL SELECT b FROM (SELECT b FROM u) AS x ORDER BY 1",
    "PARAMETERS p Long, [q r] Text(10); SELECT * FROM t WHERE a > ALL (SELECT b FROM u) -- c",
    "TRANSFORM Sum(x) AS s SELECT a FROM t GROUP BY a PIVOT Format(d, \"yyyy\") IN (\"2000\")",
    "SELECT IIf(a Mod 2 = 0, a \\ 2, [t].[b c]) FROM t WHERE a LIKE \"x*\" OR b IS NOT NULL",
    "CREATE TABLE [o d] ([ID] AUTOINCREMENT(10, 5) PRIMARY KEY, b NVARCHAR(9) DEFAULT 'x' NOT NULL"
    ", c LONG REFERENCES u (id) ON UPDATE CASCADE ON DELETE SET NULL, CHECK (c > 0))",
    "ALTER TABLE t ADD COLUMN x CURRENCY DEFAULT (1 + 2) * 3, COLUMN y TEXT(5)",
    "ALTER TABLE t ADD CONSTRAINT fk FOREIGN KEY (a, b) REFERENCES u ON DELETE CASCADE",
    "ALTER TABLE t DROP CONSTRAINT [pk]",
    "CREATE PROCEDURE p (x LONG, [y z] TEXT(5)) AS UPDATE t SET a = a + x WHERE b = [y z]",
    "PARAMETERS p Long; DELETE FROM t WHERE a = p",
    "EXECUTE p 1, 'x', #1/2/2000#, -2.5, Null",
};

// A printed text may nest deeper than the text it came from: with every
// grouping shown each operation stands in parentheses of its own, and even
// the plain form puts a Not after a sign in parentheses, which cost the
// parser levels. A text at the nesting bound may so print as one beyond it;
// its parse is then refused as too complex, which is sound. Any other
// failure to parse it back, or another tree, is a fault.
bool RefusedAsTooComplex(const engine::Result<engine::ast::Statement>& parsed) {
  return !parsed.ok() && parsed.status().description() == engine::sql::TooComplex().description();
}

void CheckRoundTrip(const engine::ast::Statement& statement) {
  using engine::ast::PrintStatement;
  const std::string grouped = PrintStatement(statement, {.explicitGrouping = true});
  const std::string printed = PrintStatement(statement);
  if (printed.empty() || grouped.empty()) std::abort();
  for (const std::string& text : {printed, grouped}) {
    auto reparsed = engine::sql::ParseStatement(text);
    if (RefusedAsTooComplex(reparsed)) continue;
    if (!reparsed.ok()) std::abort();
    if (PrintStatement(*reparsed, {.explicitGrouping = true}) != grouped) std::abort();
  }
}

void Check(std::string_view text) {
  auto parsed = engine::sql::ParseStatement(text);
  if (parsed.ok()) {
    CheckRoundTrip(*parsed);
    return;
  }
  if (parsed.status().description().empty()) std::abort();
  if (parsed.status().code() == engine::StatusCode::internal) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input);
  if (size >= 2) Check(Spliced(data, size, kStatements));
  return 0;
}
