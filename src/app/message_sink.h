// MessageSink and MessageKind: the channel every message of the program
// travels through, as (line number, text, kind). The console form of each
// kind is ConsoleSink's (app/console_sink.h). A sink never fails or throws.
#pragma once

#include <functional>

enum MessageKind : int {
  msgEcho = 0,         // text
  msgInfo = 1,         // text, then an empty line
  msgResult = 2,       // text
  msgLineWarning = 3,  // "### Line n: " text, then an empty line
  msgLineError = 4,    // "*** Line n: " text, then an empty line
  msgError = 5,        // "*** " text, then an empty line
};

using MessageSink = std::function<void(int line, const char* text, MessageKind kind)>;
