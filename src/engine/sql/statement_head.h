// The head of a statement: its kind and the objects it names, read from its
// first tokens (see engine/statement_summary.h). A PARAMETERS declaration
// before the statement is passed over. EXECUTE name is summarised as kind
// unknown with `procedure` set; the database then summarises the stored
// statement of that procedure.
#pragma once

#include <string_view>

#include "engine/statement_summary.h"

namespace engine::sql {

StatementSummary SummarizeStatement(std::string_view text);

}  // namespace engine::sql
