// Jet's text functions. A Null text argument gives Null; a Null position,
// length or option, a negative length and a position before the first
// character fail naming the function. Positions and lengths count
// characters (code points), not bytes. Without a compare argument, InStr,
// InStrRev, Replace and StrComp ignore letter case, as Jet's queries do
// (compare 0 is binary, 1 text).
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/functions/function_args.h"
#include "engine/functions/function_impl.h"
#include "engine/values/conversion.h"
#include "engine/values/text_form.h"
#include "engine/values/utf8_text.h"

namespace engine::functions {

namespace {

constexpr std::int64_t kMaxLong = std::numeric_limits<std::int32_t>::max();

// The byte offset of character `index` (0-based) in UTF-8 text, or the
// text's size when it has fewer characters.
std::size_t ByteOffset(std::string_view text, std::int64_t index) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  std::int32_t offset = 0;
  for (std::int64_t i = 0; i < index && offset < size; ++i) U8_FWD_1(bytes, offset, size);
  return static_cast<std::size_t>(offset);
}

std::int64_t CharCount(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  std::int32_t offset = 0;
  std::int64_t count = 0;
  while (offset < size) {
    U8_FWD_1(bytes, offset, size);
    ++count;
  }
  return count;
}

// A required numeric argument: Null fails, like a value outside [low, high].
std::optional<std::int64_t> Required(const FunctionArgs& args, int i, std::string_view what,
                                     std::int64_t low, std::int64_t high) {
  if (args.IsNull(i)) {
    args.Fail(std::string(what) + " is Null");
    return std::nullopt;
  }
  return args.Integer(i, what, low, high);
}

// The compare argument at `i` when present: true for a binary comparison.
std::optional<bool> BinaryCompare(const FunctionArgs& args, int i) {
  if (!args.Has(i)) return false;
  std::optional<std::int64_t> mode = Required(args, i, "the compare mode", -1, 2);
  if (!mode) return std::nullopt;
  return *mode == 0;
}

std::u32string Prepared(std::string_view text, bool binary) {
  return binary ? CodePoints(text) : FoldedCodePoints(text);
}

void Len(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  sqlite3_result_int64(context, CharCount(args.Text(0)));
}

void Left(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<std::int64_t> length = Required(args, 1, "the length", 0, kMaxLong);
  if (!length) return;
  std::string text = args.Text(0);
  ResultText(context, std::string_view(text).substr(0, ByteOffset(text, *length)));
}

void Right(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<std::int64_t> length = Required(args, 1, "the length", 0, kMaxLong);
  if (!length) return;
  std::string text = args.Text(0);
  std::int64_t skip = std::max<std::int64_t>(0, CharCount(text) - *length);
  ResultText(context, std::string_view(text).substr(ByteOffset(text, skip)));
}

void Mid(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<std::int64_t> start = Required(args, 1, "the start", 1, kMaxLong);
  if (!start) return;
  std::int64_t length = kMaxLong;
  if (args.Has(2)) {
    std::optional<std::int64_t> given = Required(args, 2, "the length", 0, kMaxLong);
    if (!given) return;
    length = *given;
  }
  std::string text = args.Text(0);
  std::string_view rest = std::string_view(text).substr(ByteOffset(text, *start - 1));
  ResultText(context, rest.substr(0, ByteOffset(rest, length)));
}

// InStr([start,] text, sought[, compare]): the position of the first
// occurrence at or after start, 0 when there is none.
void InStr(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  int first = 0;
  std::int64_t start = 1;
  if (args.size() >= 3) {
    std::optional<std::int64_t> given = Required(args, 0, "the start", 1, kMaxLong);
    if (!given) return;
    start = *given;
    first = 1;
  }
  std::optional<bool> binary = BinaryCompare(args, first + 2);
  if (!binary) return;
  if (args.IsNull(first) || args.IsNull(first + 1)) return sqlite3_result_null(context);
  std::u32string text = Prepared(args.Text(first), *binary);
  std::u32string sought = Prepared(args.Text(first + 1), *binary);
  if (start > static_cast<std::int64_t>(text.size())) return sqlite3_result_int(context, 0);
  if (sought.empty()) return sqlite3_result_int64(context, start);
  std::size_t found = text.find(sought, static_cast<std::size_t>(start - 1));
  sqlite3_result_int64(context,
                       found == std::u32string::npos ? 0 : static_cast<std::int64_t>(found) + 1);
}

// InStrRev(text, sought[, start[, compare]]): the position of the last
// occurrence that ends at or before start (-1: the end of the text).
void InStrRev(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::int64_t start = -1;
  if (args.Has(2)) {
    std::optional<std::int64_t> given = Required(args, 2, "the start", -1, kMaxLong);
    if (!given) return;
    if (*given == 0) return args.Fail("the start 0 is out of range");
    start = *given;
  }
  std::optional<bool> binary = BinaryCompare(args, 3);
  if (!binary) return;
  if (args.IsNull(0) || args.IsNull(1)) return sqlite3_result_null(context);
  std::u32string text = Prepared(args.Text(0), *binary);
  std::u32string sought = Prepared(args.Text(1), *binary);
  const auto size = static_cast<std::int64_t>(text.size());
  if (start == -1) start = size;
  if (start > size) return sqlite3_result_int(context, 0);
  if (sought.empty()) return sqlite3_result_int64(context, start);
  if (static_cast<std::int64_t>(sought.size()) > start) return sqlite3_result_int(context, 0);
  std::size_t found = text.rfind(sought, static_cast<std::size_t>(start) - sought.size());
  sqlite3_result_int64(context,
                       found == std::u32string::npos ? 0 : static_cast<std::int64_t>(found) + 1);
}

template <std::string (*map)(std::string_view)>
void MapText(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  ResultText(context, map(args.Text(0)));
}

// StrConv(text, conversion[, LCID]): 1 (vbUpperCase), 2 (vbLowerCase) and
// 3 (vbProperCase). The other conversions of VBA (wide and narrow forms,
// Katakana and Hiragana, to and from Unicode bytes) belong to East Asian
// locales and to byte strings, which Jet's US locale and our UTF-8 text do
// not have: they fail, as does a locale other than the US one.
void StrConv(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<std::int64_t> conversion = Required(args, 1, "the conversion", 0, kMaxLong);
  if (!conversion) return;
  if (*conversion < 1 || *conversion > 3) {
    return args.Fail("the conversion " + std::to_string(*conversion) +
                     " is not one of 1 (vbUpperCase), 2 (vbLowerCase) and 3 (vbProperCase)");
  }
  if (args.Has(2) && !args.IsNull(2)) {
    constexpr std::int64_t kUserDefault = 0x400;
    constexpr std::int64_t kSystemDefault = 0x800;
    constexpr std::int64_t kEnglishUs = 0x409;
    std::optional<std::int64_t> locale = args.Integer(2, "the locale", 0, kMaxLong);
    if (!locale) return;
    if (*locale != 0 && *locale != kUserDefault && *locale != kSystemDefault &&
        *locale != kEnglishUs) {
      return args.Fail("the locale " + std::to_string(*locale) +
                       " is not the database's (1033, English (United States))");
    }
  }
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::string text = args.Text(0);
  switch (*conversion) {
    case 1:
      return ResultText(context, UpperCase(text));
    case 2:
      return ResultText(context, LowerCase(text));
    default:
      return ResultText(context, ProperCase(text));
  }
}

std::string TrimLeft(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view() : text.substr(first));
}
std::string TrimRight(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view()
                                                    : text.substr(0, last + 1));
}
std::string TrimBoth(std::string_view text) { return TrimLeft(TrimRight(text)); }

// Fails when a result of `bytes` would exceed the longest text SQLite holds.
bool FitsLengthLimit(const FunctionArgs& args, std::int64_t bytes) {
  sqlite3* db = sqlite3_context_db_handle(args.context());
  std::int64_t limit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
  if (bytes <= limit) return true;
  args.Fail("the result of " + std::to_string(bytes) + " bytes exceeds the longest text (" +
            std::to_string(limit) + " bytes)");
  return false;
}

void Space(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<std::int64_t> count = Required(args, 0, "the number", 0, kMaxLong);
  if (!count || !FitsLengthLimit(args, *count)) return;
  ResultText(context, std::string(static_cast<std::size_t>(*count), ' '));
}

// The character that a character code stands for: 0-255 in code page 1252,
// the Western code page of Jet's files (128 is €), beyond that the Unicode
// code point.
std::optional<char32_t> CharacterOfCode(std::int64_t code) {
  static constexpr char16_t kCp1252High[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  if (code >= 128 && code < 160) return kCp1252High[code - 128];
  return static_cast<char32_t>(code);
}

std::int64_t CodeOfCharacter(char32_t c) {
  for (std::int64_t code = 128; code < 160; ++code) {
    if (CharacterOfCode(code) == c && c >= 160) return code;
  }
  return static_cast<std::int64_t>(c);
}

// String(number, character): the character (the first of a text, or a
// character code) repeated.
void String(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0) || args.IsNull(1)) return sqlite3_result_null(context);
  std::optional<std::int64_t> count = args.Integer(0, "the number", 0, kMaxLong);
  if (!count) return;
  std::string character;
  if (args.IsText(1) || IsTextType(args.TypeOf(1))) {
    std::string text = args.Text(1);
    if (text.empty()) return args.Fail("the character is an empty text");
    character = text.substr(0, ByteOffset(text, 1));
  } else {
    std::optional<std::int64_t> code = args.Integer(1, "the character code", 0, 0xFFFF);
    if (!code) return;
    std::optional<char32_t> c = CharacterOfCode(*code);
    if (!c) return args.Fail("the character code " + std::to_string(*code) + " is out of range");
    character = Utf8(std::u32string(1, *c));
  }
  if (!FitsLengthLimit(args, *count * static_cast<std::int64_t>(character.size()))) return;
  std::string result;
  result.reserve(static_cast<std::size_t>(*count) * character.size());
  for (std::int64_t i = 0; i < *count; ++i) result += character;
  ResultText(context, result);
}

// Replace(text, find, replacement[, start[, count[, compare]]]): the text
// from `start` on, with up to `count` (-1: all) occurrences replaced.
void Replace(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::int64_t start = 1;
  std::int64_t count = -1;
  if (args.Has(3)) {
    std::optional<std::int64_t> given = Required(args, 3, "the start", 1, kMaxLong);
    if (!given) return;
    start = *given;
  }
  if (args.Has(4)) {
    std::optional<std::int64_t> given = Required(args, 4, "the count", -1, kMaxLong);
    if (!given) return;
    count = *given;
  }
  std::optional<bool> binary = BinaryCompare(args, 5);
  if (!binary) return;
  if (args.IsNull(0) || args.IsNull(1) || args.IsNull(2)) return sqlite3_result_null(context);
  std::u32string text = CodePoints(args.Text(0));
  if (start > static_cast<std::int64_t>(text.size())) return ResultText(context, "");
  text.erase(0, static_cast<std::size_t>(start - 1));
  std::u32string find = CodePoints(args.Text(1));
  std::u32string replacement = CodePoints(args.Text(2));
  std::u32string haystack = *binary ? text : FoldedCodePoints(Utf8(text));
  std::u32string needle = *binary ? find : FoldedCodePoints(Utf8(find));
  if (needle.empty() || count == 0) return ResultText(context, Utf8(text));
  std::u32string result;
  std::size_t position = 0;
  // Each character takes at least one byte: a result of more characters than
  // the longest text has bytes is refused before it grows further.
  const auto limit = static_cast<std::size_t>(
      sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1));
  for (std::int64_t done = 0; count < 0 || done < count; ++done) {
    std::size_t found = haystack.find(needle, position);
    if (found == std::u32string::npos) break;
    result.append(text, position, found - position);
    result += replacement;
    position = found + needle.size();
    if (result.size() > limit) {
      return args.Fail("the result exceeds the longest text (" + std::to_string(limit) + " bytes)");
    }
  }
  result.append(text, position, std::u32string::npos);
  std::string utf8 = Utf8(result);
  if (!FitsLengthLimit(args, static_cast<std::int64_t>(utf8.size()))) return;
  ResultText(context, utf8);
}

// StrComp(a, b[, compare]): -1, 0 or 1; text comparison by the General order.
void StrComp(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<bool> binary = BinaryCompare(args, 2);
  if (!binary) return;
  if (args.IsNull(0) || args.IsNull(1)) return sqlite3_result_null(context);
  std::string a = args.Text(0);
  std::string b = args.Text(1);
  int order = 0;
  if (*binary) {
    std::u32string ca = CodePoints(a);
    std::u32string cb = CodePoints(b);
    order = ca.compare(cb);
  } else {
    const GeneralCollator* collator = args.Collator();
    if (collator == nullptr) return;
    order = collator->Compare(a, b);
  }
  sqlite3_result_int(context, (order > 0) - (order < 0));
}

void StrReverse(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::u32string text = CodePoints(args.Text(0));
  std::reverse(text.begin(), text.end());
  ResultText(context, Utf8(text));
}

void Chr(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<std::int64_t> code = Required(args, 0, "the character code", 0, 0xFFFF);
  if (!code) return;
  std::optional<char32_t> c = CharacterOfCode(*code);
  if (!c) return args.Fail("the character code " + std::to_string(*code) + " is out of range");
  ResultText(context, Utf8(std::u32string(1, *c)));
}

void Asc(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::u32string text = CodePoints(args.Text(0));
  if (text.empty()) return args.Fail("the text is empty");
  sqlite3_result_int64(context, CodeOfCharacter(text[0]));
}

// ChrW(code): the character of a UTF-16 code, 0 to 65535; -32768 to -1
// stand for 32768 to 65535, as an INTEGER holds them. A surrogate code
// (55296 to 57343) is half a character and fails.
void ChrW(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  std::optional<std::int64_t> code = Required(args, 0, "the character code", -32768, 0xFFFF);
  if (!code) return;
  std::int64_t unit = *code < 0 ? *code + 0x10000 : *code;
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    return args.Fail("the character code " + std::to_string(*code) +
                     " is half of a surrogate pair, no character by itself");
  }
  ResultText(context, Utf8(std::u32string(1, static_cast<char32_t>(unit))));
}

// AscW(text): the UTF-16 code of the first character as an INTEGER, so
// codes from 32768 up are negative (AscW of U+FFFF is -1); a character
// beyond U+FFFF gives the code of its first surrogate.
void AscW(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::u32string text = CodePoints(args.Text(0));
  if (text.empty()) return args.Fail("the text is empty");
  char32_t c = text[0];
  std::uint32_t unit = c <= 0xFFFF ? c : 0xD800 + ((c - 0x10000) >> 10);
  sqlite3_result_int(context, static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
}

// Reads the digits of base `base` at the front of `text`; Val's &H and &O
// numbers of up to 4 digits are 16-bit, of up to 8 digits 32-bit signed.
double RadixValue(std::string_view digits, int base) {
  std::uint64_t value = 0;
  std::size_t used = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) break;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    ++used;
    if (value > 0xFFFFFFFFu) break;
  }
  if (base == 16 ? used <= 4 : value <= 0xFFFF) {
    return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
  }
  if (value <= 0xFFFFFFFFu) {
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  }
  return static_cast<double>(value);
}

// Val(text): the number at the front of the text, 0 when there is none.
// Spaces, tabs and line feeds are skipped anywhere; the number ends at the
// first character that cannot continue it.
void Val(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::string text;
  for (char c : args.Text(0)) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += c;
  }
  if (text.size() >= 2 && text[0] == '&') {
    char radix = static_cast<char>(text[1] | 0x20);
    if (radix == 'h') return sqlite3_result_double(context, RadixValue(text.substr(2), 16));
    if (radix == 'o') return sqlite3_result_double(context, RadixValue(text.substr(2), 8));
  }
  std::size_t end = 0;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  std::size_t digits = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end, ++digits;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end, ++digits;
  }
  if (digits > 0 && end < text.size() && (text[end] | 0x20) == 'e') {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && text[exponent] >= '0' && text[exponent] <= '9') {
      end = exponent;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    }
  }
  if (digits == 0) return sqlite3_result_double(context, 0);
  ResultDouble(args, std::strtod(text.substr(0, end).c_str(), nullptr));
}

// Str(number): the number's text with a leading space when it is not negative.
void Str(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  Value value = args.Read(0);
  if (args.IsText(0)) {
    std::optional<double> number = args.Number(0);
    if (!number) return;
    value = Value::Double(*number);
  }
  std::string text = VariantText(value);
  if (!text.empty() && text[0] != '-' && value.type() != JetType::jetDateTime) text.insert(0, " ");
  ResultText(context, text);
}

// Hex and Oct size a negative number by its type, as its two's complement
// in the type's width: an INTEGER (or a boolean) in 16 bits, every other
// number in 32 bits, as a LONG (Hex(CInt(-1)) is FFFF, Hex(CLng(-1))
// FFFFFFFF, and so is Hex(-1), the literal being a LONG).
bool Is16Bit(JetType type) { return type == JetType::jetShort || type == JetType::jetBit; }

template <int base>
void Radix(sqlite3_context* context, int argc, sqlite3_value** argv) {
  FunctionArgs args(context, argc, argv);
  if (args.IsNull(0)) return sqlite3_result_null(context);
  std::optional<std::int64_t> number =
      args.Integer(0, "the number", std::numeric_limits<std::int32_t>::min(),
                   std::numeric_limits<std::uint32_t>::max());
  if (!number) return;
  std::uint64_t bits = static_cast<std::uint64_t>(*number);
  if (*number < 0) bits &= Is16Bit(args.TypeOf(0)) ? 0xFFFFu : 0xFFFFFFFFu;
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[bits % base]);
    bits /= base;
  } while (bits != 0);
  ResultText(context, digits);
}

const FunctionImpl kTextFunctions[] = {
    {"jet_len", Len},
    {"jet_left", Left},
    {"jet_right", Right},
    {"jet_mid", Mid},
    {"jet_instr", InStr},
    {"jet_instrrev", InStrRev},
    {"jet_ucase", MapText<UpperCase>},
    {"jet_lcase", MapText<LowerCase>},
    {"jet_trim", MapText<TrimBoth>},
    {"jet_ltrim", MapText<TrimLeft>},
    {"jet_rtrim", MapText<TrimRight>},
    {"jet_space", Space},
    {"jet_string", String},
    {"jet_replace", Replace},
    {"jet_strcomp", StrComp},
    {"jet_strreverse", StrReverse},
    {"jet_chr", Chr},
    {"jet_asc", Asc},
    {"jet_chrw", ChrW},
    {"jet_ascw", AscW},
    {"jet_strconv", StrConv},
    {"jet_val", Val},
    {"jet_str", Str},
    {"jet_hex", Radix<16>},
    {"jet_oct", Radix<8>},
};

}  // namespace

std::span<const FunctionImpl> TextFunctions() { return kTextFunctions; }

}  // namespace engine::functions
