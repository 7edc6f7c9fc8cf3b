#include "engine/catalog/sqlite_names.h"

#include <cstdint>

#include "engine/catalog/catalog.h"

namespace engine::catalog {

namespace {

constexpr std::size_t kMaxNameLength = 64;

bool StartsWithFolded(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && FoldName(name.substr(0, prefix.size())) == prefix;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Well-formed UTF-8: each lead byte followed by its continuation bytes, no
// overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    const std::uint32_t minimum = extra == 1 ? 0x80 : (extra == 2 ? 0x800 : 0x10000);
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::string SqliteTableName(std::string_view jetName) {
  if (StartsWithFolded(jetName, "sqlite_")) return "." + std::string(jetName);
  return std::string(jetName);
}

std::string SqliteColumnName(std::string_view jetName) {
  std::string folded = FoldName(jetName);
  if (folded == "rowid" || folded == "oid" || folded == "_rowid_") {
    return "." + std::string(jetName);
  }
  return std::string(jetName);
}

std::string SqliteIndexName(std::string_view tableSqliteName, std::string_view indexName) {
  return std::string(tableSqliteName) + "." + std::string(indexName);
}

Status CheckJetName(std::string_view what, std::string_view name) {
  const std::string quoted = "'" + std::string(name) + "'";
  if (name.empty()) return Status::Semantic("A " + std::string(what) + " name cannot be empty.");
  if (!IsValidUtf8(name)) {
    return Status::Semantic("The " + std::string(what) + " name " + quoted +
                            " is not valid UTF-8 text.");
  }
  if (CharacterCount(name) > kMaxNameLength) {
    return Status::Semantic("The " + std::string(what) + " name " + quoted +
                            " is longer than 64 characters.");
  }
  if (name.front() == ' ') {
    return Status::Semantic("The " + std::string(what) + " name " + quoted +
                            " begins with a blank.");
  }
  for (char c : name) {
    if (c == '.' || c == '!' || c == '`' || c == '[' || c == ']' ||
        static_cast<unsigned char>(c) < 0x20) {
      return Status::Semantic("The " + std::string(what) + " name " + quoted +
                              " is not valid: a name cannot hold . ! ` [ ] or control "
                              "characters.");
    }
  }
  return Status::Ok();
}

bool IsCatalogName(std::string_view name) { return StartsWithFolded(name, "msys"); }

}  // namespace engine::catalog
