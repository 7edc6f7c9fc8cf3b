#include "app/find_no_case.h"

namespace {

char Lower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool EqualNoCaseAt(std::string_view text, std::size_t start, std::string_view pattern) {
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (Lower(text[start + k]) != Lower(pattern[k])) return false;
  }
  return true;
}

}  // namespace

std::size_t FindNoCase(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return std::string_view::npos;
  for (std::size_t start = 0; start + pattern.size() <= text.size() && start < text.size();
       ++start) {
    if (EqualNoCaseAt(text, start, pattern)) return start;
  }
  return std::string_view::npos;
}
