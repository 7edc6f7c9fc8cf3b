#include "engine/catalog/json_value.h"

#include <limits>

#include "engine/values/utf8_text.h"

namespace engine::catalog {

namespace {

constexpr int kDeepest = 16;  // the designs nest four levels deep

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> ParseWhole() {
    JsonValue value;
    if (!ParseValue(value, 0)) return std::nullopt;
    SkipBlanks();
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool TakeWord(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool ParseValue(JsonValue& value, int depth) {
    if (depth > kDeepest) return false;
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '[') return ParseArray(value, depth);
    if (c == '{') return ParseObject(value, depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::string;
      return ParseString(value.text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return ParseInteger(value);
    if (TakeWord("null")) return true;
    value.kind = JsonValue::Kind::boolean;
    if (TakeWord("true")) {
      value.integer = 1;
      return true;
    }
    return TakeWord("false");
  }

  bool ParseArray(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::array;
    ++at_;
    if (Take(']')) return true;
    do {
      value.items.emplace_back();
      if (!ParseValue(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']');
  }

  bool ParseObject(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::object;
    ++at_;
    if (Take('}')) return true;
    do {
      std::string name;
      SkipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"' || !ParseString(name) || !Take(':')) {
        return false;
      }
      value.names.push_back(std::move(name));
      value.items.emplace_back();
      if (!ParseValue(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take('}');
  }

  bool ParseInteger(JsonValue& value) {
    value.kind = JsonValue::Kind::integer;
    const bool negative = text_[at_] == '-';
    if (negative) ++at_;
    if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return false;
    // Counted below zero, where the range reaches one further.
    std::int64_t number = 0;
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      const int digit = text_[at_++] - '0';
      if (number < (kLowest + digit) / 10) return false;
      number = number * 10 - digit;
    }
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
      return false;
    }
    if (!negative && number == kLowest) return false;
    value.integer = negative ? number : -number;
    return true;
  }

  // Four hexadecimal digits of a \u escape.
  bool ParseHex(unsigned& code) {
    if (text_.size() - at_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // A \u escape, a surrogate pair taking two.
  bool ParseUnicodeEscape(std::string& out) {
    unsigned code = 0;
    if (!ParseHex(code)) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      unsigned low = 0;
      if (!TakeWord("\\u") || !ParseHex(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return false;
    }
    const char32_t point = code;
    out += Utf8(std::u32string_view(&point, 1));
    return true;
  }

  bool ParseString(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escaped = text_[at_++];
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          out += escaped;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          if (!ParseUnicodeEscape(out)) return false;
          break;
        default:
          return false;
      }
    }
    return false;  // no closing quote
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

const JsonValue* JsonValue::Member(std::string_view name) const {
  if (kind != Kind::object) return nullptr;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return &items[i];
  }
  return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text) { return JsonParser(text).ParseWhole(); }

}  // namespace engine::catalog
