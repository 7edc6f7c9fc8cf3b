// Renders a statement's tokens as one line, for comparing in tests:
// "createT tableT idT:t leftpT ... endfileT". Tokens that carry their own text
// show it (strings in quotes, bytes outside ASCII as \xNN); intT and realT add
// "=value". With `workingText`, every other token shows its text too.
#pragma once

#include <cstdio>
#include <string>
#include <variant>

#include "lex/lexer.h"

namespace lextest {

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

inline bool CarriesOwnText(TokenKind kind) {
  return kind == idT || kind == intT || kind == realT || kind == stringT || kind == errorT ||
         kind == dotT;
}

inline std::string RenderToken(const Token& token, bool workingText) {
  std::string out = TokenKindName(token.kind);
  if (token.kind == stringT) return out + ":\"" + Escaped(token.text) + "\"";
  if ((CarriesOwnText(token.kind) || workingText) && !token.text.empty()) {
    out += ":" + Escaped(token.text);
  }
  if (token.kind == intT) out += "=" + std::to_string(std::get<std::int32_t>(token.value));
  if (token.kind == realT) {
    char real[32];
    std::snprintf(real, sizeof real, "=%g", std::get<double>(token.value));
    out += real;
  }
  return out;
}

// Walks the stream from its first token to its end; leaves it past the end.
inline std::string Render(Lexer& lexer, bool workingText = false) {
  std::string out;
  lexer.stream().Rewind();
  while (lexer.stream().PeekKind() != nilT) {
    if (!out.empty()) out += ' ';
    out += RenderToken(lexer.Next(), workingText);
  }
  return out;
}

inline std::string Tokens(Lexer& lexer, const char* text, bool workingText = false) {
  lexer.Tokenize(text);
  return Render(lexer, workingText);
}

}  // namespace lextest
