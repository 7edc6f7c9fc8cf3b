#include "statements/checked_head.h"

#include <cstring>

bool CheckedHead::Matches(const char* text, std::uint64_t catalogVersion) const {
  // strncmp stops at the end of a shorter text, which then does not match.
  return remembered_ && catalogVersion == catalogVersion_ &&
         std::strncmp(text, head_.data(), head_.size()) == 0;
}

void CheckedHead::Remember(const char* text, std::size_t length, const std::string& table,
                           std::uint64_t catalogVersion) {
  head_.assign(text, length);
  table_ = table;
  catalogVersion_ = catalogVersion;
  remembered_ = true;
}
