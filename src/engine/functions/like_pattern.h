// LikePattern: a compiled Jet LIKE pattern, matched against the whole value
// without regard to letter case (ICU case folding; accents still count).
//
//   *        any run of characters, also none
//   ?        any one character
//   #        any one digit 0-9
//   [abc]    one of the characters listed; [a-z] a range; [!...] none of them
//   [*] [?] [#] [[]   the character itself; ] outside brackets is itself
//   []       matches nothing at all (the empty text between its neighbours)
//
// Matching is linear in the value per * of the pattern, never exponential.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::functions {

class LikePattern {
 public:
  // The compiled pattern; nullopt with `error` set when the pattern is
  // invalid (an unclosed '[' or a range whose ends are reversed).
  static std::optional<LikePattern> Compile(std::string_view pattern, std::string* error);

  bool Matches(std::string_view value) const;

 private:
  enum class Kind { literal, anyOne, digit, set, anyRun };
  struct Range {
    char32_t low;
    char32_t high;
  };
  struct Element {
    Kind kind = Kind::literal;
    char32_t literal = 0;
    bool negated = false;
    std::vector<Range> ranges;
  };

  bool MatchesOne(const Element& element, char32_t c) const;

  std::vector<Element> elements_;
};

}  // namespace engine::functions
