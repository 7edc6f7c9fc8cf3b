// Placeholder until the handler is written.
#include "script/script_interpreter.h"

int ScriptInterpreter::CreateView() { return -1; }
