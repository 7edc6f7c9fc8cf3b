#include "engine/genuine/text_decoder.h"

#include <unicode/ucnv.h>

#include <vector>

namespace engine::genuine {
namespace {

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

void AppendUnits(std::string& out, const std::vector<std::uint16_t>& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
}

// The compressed form: after 0xFF 0xFE, each 0x00 byte switches between one
// byte a code unit and two.
std::vector<std::uint16_t> CompressedUnits(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::uint16_t> units;
  bool oneByte = true;
  std::size_t i = 2;
  while (i < size) {
    if (bytes[i] == 0) {
      oneByte = !oneByte;
      ++i;
    } else if (oneByte) {
      units.push_back(bytes[i++]);
    } else if (i + 1 < size) {
      units.push_back(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
      i += 2;
    } else {
      break;
    }
  }
  return units;
}

// "1252" -> "windows-1252", "936" -> "cp936"; a name is taken as it is.
std::string ConverterName(const std::string& codePage) {
  if (codePage.empty() || codePage.find_first_not_of("0123456789") != std::string::npos) {
    return codePage;
  }
  const int number = std::stoi(codePage.substr(0, 6));
  if (number == 874 || (number >= 1250 && number <= 1258)) return "windows-" + codePage;
  return "cp" + codePage;
}

}  // namespace

std::string Utf16ToUtf8(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::uint16_t> units(size / 2);
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  std::string out;
  out.reserve(units.size());
  AppendUnits(out, units);
  return out;
}

std::unique_ptr<TextDecoder> TextDecoder::ForUnicode() {
  return std::unique_ptr<TextDecoder>(new TextDecoder(nullptr));
}

Result<std::unique_ptr<TextDecoder>> TextDecoder::ForCodePage(const std::string& codePage) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(ConverterName(codePage).c_str(), &error);
  if (U_FAILURE(error) || converter == nullptr) {
    if (converter != nullptr) ucnv_close(converter);
    return Status::File("The code page '" + codePage +
                        "' is not known, so Jet 3 text cannot be read in it.");
  }
  std::unique_ptr<TextDecoder> decoder(new TextDecoder(converter));
  // Such a code page keeps no state from one byte to the next, so a byte's
  // character does not depend on the bytes around it.
  if (ucnv_getMaxCharSize(converter) == 1) {
    for (int byte = 0; byte < 256; ++byte) {
      const auto one = static_cast<std::uint8_t>(byte);
      decoder->singleBytes_.push_back(decoder->Convert(&one, 1));
    }
  }
  return decoder;
}

TextDecoder::~TextDecoder() {
  if (converter_ != nullptr) ucnv_close(converter_);
}

std::string TextDecoder::Decode(const std::uint8_t* bytes, std::size_t size) const {
  if (converter_ == nullptr) {
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
      std::string out;
      AppendUnits(out, CompressedUnits(bytes, size));
      return out;
    }
    return Utf16ToUtf8(bytes, size);
  }
  if (!singleBytes_.empty()) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) out += singleBytes_[bytes[i]];
    return out;
  }
  return Convert(bytes, size);
}

std::string TextDecoder::Convert(const std::uint8_t* bytes, std::size_t size) const {
  if (size == 0) return {};
  std::string out(size * 4 + 4, '\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t written =
      ucnv_toAlgorithmic(UCNV_UTF8, converter_, out.data(), static_cast<int32_t>(out.size()),
                         reinterpret_cast<const char*>(bytes), static_cast<int32_t>(size), &error);
  if (U_FAILURE(error)) return {};
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace engine::genuine
