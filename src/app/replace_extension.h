// ReplaceExtension: forces the extension of a file name given on the command
// line, so that "test", "test.sql" and "test.txt" all name test.sql.
#pragma once

#include <string>

// Removes everything from the last '.' of the name's last path component (the
// part after the last '/') and appends '.' + `extension` unless the extension is
// empty.
void ReplaceExtension(std::string& name, const std::string& extension);
