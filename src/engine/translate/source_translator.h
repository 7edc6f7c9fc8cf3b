// The translation of a FROM list to SQLite: tables (of the database, or of
// another database file named by IN "file"), stored queries and derived
// tables as subqueries, INNER, LEFT and RIGHT joins with their ON conditions,
// and comma joins. Each source is added to the Scope under its Jet name or
// alias, with its fields and their Jet types; the SQL names it by a fresh
// alias from the context.
#pragma once

#include <string>
#include <vector>

#include "engine/sql/ast.h"
#include "engine/status.h"
#include "engine/translate/scope.h"
#include "engine/translate/translation_context.h"

namespace engine::translate {

// One source (a table, a derived table or a join tree): the SQL that stands
// in a FROM clause for it ("main"."t" AS "s1", or "(...) AS "s2"", or
// "a JOIN b ON ..."). Fails naming a table or query that does not exist, a
// stored query that cannot be used (it uses a dropped table, needs
// parameters, uses itself), or a file that cannot be opened.
Result<std::string> TranslateSource(const ast::Source& source, Scope& scope,
                                    TranslationContext& context);

// A comma-separated FROM list: the sources joined with ", " (a cross join
// that the WHERE narrows). Empty `from` gives an empty text.
Result<std::string> TranslateFrom(const std::vector<ast::SourcePtr>& from, Scope& scope,
                                  TranslationContext& context);

}  // namespace engine::translate
