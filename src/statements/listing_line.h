// ListingLine: one line of a query listing at a time, in the default form
// (fields as they are, separated by ", ") or as CSV (-q: bare commas, each
// field quoted where it needs it).
//
// The listing reuses one line for every record: Clear starts the next one.
// A value's text is written straight into the line's storage (which only
// grows), or copied there once from the value when it is text.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/values/value.h"

class ListingLine {
 public:
  explicit ListingLine(bool csv) : csv_(csv) {}

  // Starts the next line.
  void Clear() {
    size_ = 0;
    fields_ = 0;
  }
  // Adds the next field: a name of the header, or a record's value in the
  // text of FormatFieldValue.
  void AddName(std::string_view name);
  void AddValue(const engine::Value& value);
  // Replaces each NUL character of the line by the two characters \0: the
  // sink carries zero-terminated text, so a NUL inside a value would cut the
  // line there and lose the fields after it.
  void ShowNulBytes() {
    if (std::memchr(storage_.data(), '\0', size_) != nullptr) ReplaceNulBytes();
  }

  // The line, zero-terminated; valid until the line changes.
  const char* Text() {
    Reserve(0);
    storage_[size_] = '\0';
    return storage_.data();
  }
  std::string_view View() const { return std::string_view(storage_.data(), size_); }

 private:
  static constexpr std::size_t kSeparatorRoom = 2;

  void ReplaceNulBytes();

  // The separator before every field but the first, where Reserve made room
  // for it.
  void Separate() {
    if (fields_++ == 0) return;
    storage_[size_++] = ',';
    if (!csv_) storage_[size_++] = ' ';
  }
  // A field's text, quoted in CSV when it needs it.
  void AppendField(std::string_view text);
  void Append(std::string_view text);
  // Makes room for `more` characters and a terminating zero.
  void Reserve(std::size_t more) {
    if (size_ + more + 1 > storage_.size()) Grow(size_ + more + 1);
  }
  void Grow(std::size_t needed);

  bool csv_;
  std::vector<char> storage_ = std::vector<char>(256);
  std::size_t size_ = 0;
  int fields_ = 0;
  std::string quoted_;  // a CSV field that needs quotes, while it is quoted
};
