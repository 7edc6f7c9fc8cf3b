#include "engine/genuine/text_decoder.h"

#include <unicode/ucnv.h>

#include "engine/genuine/jet_text.h"

namespace engine::genuine {
namespace {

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
  if (converter_ == nullptr) return Utf16ToUtf8(DecodeJetText(bytes, size));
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
