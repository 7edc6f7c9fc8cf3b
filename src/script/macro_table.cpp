#include "script/macro_table.h"

int ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
  if (pattern.empty()) return 0;
  std::size_t found = text.find(pattern);
  if (found == std::string::npos) return 0;
  // Built in one pass, so that a line with many references costs linear time.
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  int count = 0;
  for (; found != std::string::npos; found = text.find(pattern, from)) {
    result.append(text, from, found - from);
    result += replacement;
    from = found + pattern.size();
    ++count;
  }
  result.append(text, from, std::string::npos);
  text = std::move(result);
  return count;
}
