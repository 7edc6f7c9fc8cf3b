// FindNoCase: a substring search that ignores the case of ASCII letters.
#pragma once

#include <cstddef>
#include <string_view>

// The first position of `text` at which the next characters equal `pattern`
// without regard to letter case; std::string_view::npos when there is none
// (always for an empty text).
std::size_t FindNoCase(std::string_view text, std::string_view pattern);
