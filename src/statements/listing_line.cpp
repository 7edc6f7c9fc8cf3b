#include "statements/listing_line.h"

#include <algorithm>
#include <cstring>

#include "statements/csv_field.h"
#include "statements/field_value_format.h"

namespace {

bool NeedsCsvQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

// A value that is not text is written right where it goes in the line, so
// its text is never copied.
[[gnu::hot]] void ListingLine::AddValue(const engine::Value& value) {
  Reserve(kSeparatorRoom + kFieldTextRoom);
  Separate();
  char* end = storage_.data() + size_;
  const std::string_view text = FieldValueText(value, end);
  if (text.data() == end && !(csv_ && NeedsCsvQuotes(text))) {
    size_ += text.size();
  } else {
    AppendField(text);
  }
}

void ListingLine::AddName(std::string_view name) {
  Reserve(kSeparatorRoom);
  Separate();
  AppendField(name);
}

void ListingLine::AppendField(std::string_view text) {
  if (!csv_ || !NeedsCsvQuotes(text)) return Append(text);
  // `text` may lie in the line's own storage: quoted_ holds it first.
  quoted_.clear();
  AppendCsvField(quoted_, text);
  Append(quoted_);
}

void ListingLine::Append(std::string_view text) {
  Reserve(text.size());
  std::memcpy(storage_.data() + size_, text.data(), text.size());
  size_ += text.size();
}

void ListingLine::Grow(std::size_t needed) {
  storage_.resize(std::max(needed, 2 * storage_.size()));
}

void ListingLine::ReplaceNulBytes() {
  std::string shown(View());
  for (std::size_t at = shown.find('\0'); at != std::string::npos; at = shown.find('\0', at + 2)) {
    shown.replace(at, 1, "\\0");
  }
  Clear();
  Append(shown);
}
