// MacroTable: macro name to value, filled from the command line before the
// run and only read during it. Names compare byte for byte; a name may be
// empty; defining a name again replaces its value.
#pragma once

#include <string>
#include <unordered_map>

using MacroTable = std::unordered_map<std::string, std::string>;

// Replaces every occurrence of `pattern` in `text` by `replacement`, searching
// on after each inserted replacement; answers how many were replaced.
int ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
