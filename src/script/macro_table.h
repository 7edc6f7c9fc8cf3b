// MacroTable: macro name to value, filled from the command line before the
// run and only read during it. Names compare byte for byte (letter case
// matters); a name may be empty; defining a name again replaces its value.
// The macros are applied to a line in the order of their names, so a run
// never depends on the order of definition or on hashing.
#pragma once

#include <map>
#include <string>

using MacroTable = std::map<std::string, std::string>;

// Replaces every occurrence of `pattern` in `text` by `replacement`, searching
// on after each inserted replacement (so a replacement is never searched
// again); answers how many were replaced. An empty pattern replaces nothing.
int ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
