#include "app/console_sink.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "app/output_buffer.h"
#include "app/progress_line.h"

namespace {

void Write(std::string_view text) { StandardOutput().Append(text); }

void WriteLinePrefixed(std::string_view prefix, int line, const char* text) {
  char number[16];
  const char* end = std::to_chars(number, number + sizeof number, line).ptr;
  Write(prefix);
  Write(std::string_view(number, static_cast<std::size_t>(end - number)));
  Write(": ");
  Write(text);
}

}  // namespace

[[gnu::hot]] void ConsoleSink::operator()(int line, const char* text, MessageKind kind) const {
  if (text == nullptr) text = "";
  if (progress_ != nullptr) progress_->Erase();
  switch (kind) {
    case msgEcho:
    case msgResult:
      Write(text);
      Write("\n");
      return;
    case msgInfo:
      Write(text);
      Write("\n\n");
      return;
    case msgLineWarning:
      WriteLinePrefixed("### Line ", line, text);
      Write("\n\n");
      return;
    case msgLineError:
      WriteLinePrefixed("*** Line ", line, text);
      Write("\n\n");
      return;
    case msgError:
      Write("*** ");
      Write(text);
      Write("\n\n");
      return;
  }
}

void ConsoleSink::Flush() { StandardOutput().Flush(); }

bool ConsoleSink::WriteFailed() { return StandardOutput().failed(); }

void ConsoleSink::WriteNow(const std::string& text) {
  Write(text);
  Flush();
}
