// Case mapping of UTF-8 text with ICU's root locale rules: UCase, LCase,
// and the case folding by which LIKE and InStr ignore letter case (é and É
// are the same letter). Ill-formed UTF-8 bytes become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine::functions {

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// The text's code points, each case-folded (simple folding: one code point
// for one, so that counts of characters stay as they are).
std::u32string FoldedCodePoints(std::string_view text);
// The text's code points as they are.
std::u32string CodePoints(std::string_view text);
// UTF-8 for code points.
std::string Utf8(std::u32string_view codePoints);

}  // namespace engine::functions
