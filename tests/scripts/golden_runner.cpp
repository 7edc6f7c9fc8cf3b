// golden_runner: runs one golden script case through the real Kelvra binary
// and compares its whole standard output, plus a final "[exit N]" line, with
// the case's .out file.
//
//   golden_runner <Kelvra> <area>/<case>.sql
//
// The case runs in a fresh temporary folder, its working directory, holding a
// copy of <case>.sql, so every file name in the output is relative. Beside
// the script a case may have:
//   <case>.args   the arguments, split at blanks, "double quotes" group, and
//                 \" and \\ stand for a quote and a backslash
//                 (default: -c {case}.sql test.mdb)
//   <case>.stdin  the binary's standard input (default: empty, /dev/null)
//   <case>.setup  one directive a line, run in the folder before the case:
//                   mkdir NAME               make a folder
//                   write NAME TEXT          write TEXT and a line end
//                   repeat NAME COUNT TEXT   append TEXT COUNT times (no line end)
//                   random NAME COUNT SEED   append COUNT bytes of std::mt19937
//                                            seeded with SEED, each taken % 256
//                   copy NAME PATH           copy PATH, relative to the source
//                                            tree, to NAME; ../shared/... is in
//                                            the shared test data beside it, and
//                                            the case is skipped (exit 77, with
//                                            the reason) when that file is not
//                                            there
//                   truncate NAME SIZE       cut NAME to SIZE bytes
//                   zero NAME OFFSET COUNT   overwrite COUNT bytes of NAME at
//                                            OFFSET with zeros
//                   scramble NAME OFFSET COUNT SEED
//                                            overwrite them with bytes as
//                                            random makes them
//                   patch NAME OFFSET HEX    overwrite bytes of NAME at OFFSET
//                                            with those HEX spells ("02000000")
//                   sqlite NAME SQL          run SQL on the SQLite file NAME
//                   lock NAME                hold a write lock on the SQLite
//                                            file NAME while the case runs
//                   short-busy-timeout       the case's run waits only a moment
//                                            for a locked file (ShortBusyTimeout)
//                   run ARGUMENTS            run Kelvra, output dropped
//                 TEXT takes the escapes \n, \r, \t, \0, \\ and \xNN.
//   <case>.check  one directive a line, run in the folder after the case; each
//                 adds what it finds after the exit line, so that the .out file
//                 shows the files as the case left them:
//                   rows NAME SQL            "[rows NAME: SQL]" and the rows of
//                                            SQL run read-only on the SQLite
//                                            file NAME, fields joined by "|"
//                   unchanged NAME           nothing when the run left NAME as
//                                            the setup made it, else
//                                            "[changed: NAME]"
//                   untouched NAME           the same, and "[touched: NAME]"
//                                            when its bytes are the same but its
//                                            time of last change is not
//                   run ARGUMENTS            "[run ARGUMENTS]", then the whole
//                                            output and exit line of another
//                                            run of Kelvra in the folder
// In both files blank lines and lines starting with # are skipped.
// {case} in arguments and directives stands for the case name, {tmp} for the
// absolute path of the case's folder (shown as {tmp} in the output). Anything the
// binary writes to standard error is appended after a "[stderr]" line, so it
// always fails the comparison, and so does a SQLite journal file (-wal, -shm,
// -journal) left in the folder. With KELVRA_UPDATE_GOLDEN=1 the .out file is
// rewritten instead of compared.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/sqlite_file.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace fs = std::filesystem;
using kelvra_test::ReadBytes;
using kelvra_test::WriteBytes;

namespace {

// The exit status that tells CTest a case was skipped (SKIP_RETURN_CODE).
constexpr int kSkipped = 77;

std::string ReplaceAllText(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> arguments;
  std::string current;
  bool inQuotes = false;
  bool any = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char ch = text[at];
    if (ch == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\')) {
      current += text[++at];
      any = true;
    } else if (ch == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if (!inQuotes && (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r')) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += ch;
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

// Decodes the escapes of a directive's text.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\' || at + 1 == text.size()) {
      out += text[at];
      continue;
    }
    char code = text[++at];
    if (code == 'n') {
      out += '\n';
    } else if (code == 'r') {
      out += '\r';
    } else if (code == 't') {
      out += '\t';
    } else if (code == '0') {
      out += '\0';
    } else if (code == 'x' && at + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
      at += 2;
    } else {
      out += code;
    }
  }
  return out;
}

// Why a case was not run to its end; thrown by a directive.
struct CaseSkipped {
  std::string reason;
};

struct Case {
  fs::path script;  // <area>/<case>.sql
  fs::path folder;  // the temporary working folder
  fs::path binary;
  std::string name;
  std::vector<std::string> environment;                         // added for the case's run
  std::vector<std::unique_ptr<kelvra_test::SqliteLock>> locks;  // held while the case runs
  std::map<std::string, std::string> before;           // file name -> bytes, for "unchanged"
  std::map<std::string, fs::file_time_type> modified;  // file name -> mtime, for "untouched"
};

std::string Expand(const Case& c, const std::string& text) {
  return ReplaceAllText(ReplaceAllText(text, "{case}", c.name), "{tmp}", c.folder.string());
}

// The source of a copy: ../shared/... lies in the shared test data, which
// may be missing; anything else in the source tree, which is always there.
fs::path CopySource(const std::string& path) {
  kelvra_test::TestFile source = kelvra_test::FindTestFile(path);
  if (!source.missing.empty()) throw CaseSkipped{source.missing};
  return source.path;
}

// Appends `count` bytes of a std::mt19937 seeded with `seed` (the standard
// fixes its sequence, so the bytes are the same everywhere).
void AppendRandomBytes(const fs::path& target, const std::string& rest) {
  std::istringstream parts(rest);
  std::size_t count = 0;
  unsigned seed = 0;
  parts >> count >> seed;
  std::mt19937 random(seed);
  std::string bytes;
  for (std::size_t k = 0; k < count; ++k) bytes += static_cast<char>(random() % 256);
  WriteBytes(target, bytes, true);
}

// Overwrites bytes of a file in place: zeros, or random bytes as
// AppendRandomBytes makes them when a seed is given.
void Overwrite(const fs::path& target, const std::string& rest, bool random) {
  std::istringstream parts(rest);
  std::size_t offset = 0;
  std::size_t count = 0;
  unsigned seed = 0;
  parts >> offset >> count >> seed;
  std::string bytes = ReadBytes(target);
  std::mt19937 generator(seed);
  for (std::size_t k = offset; k < offset + count && k < bytes.size(); ++k) {
    bytes[k] = random ? static_cast<char>(generator() % 256) : '\0';
  }
  WriteBytes(target, bytes);
}

void Patch(const fs::path& target, const std::string& rest) {
  std::istringstream parts(rest);
  std::size_t offset = 0;
  std::string hex;
  parts >> offset >> hex;
  std::string bytes = ReadBytes(target);
  for (std::size_t k = 0; k + 1 < hex.size() && offset + k / 2 < bytes.size(); k += 2) {
    bytes[offset + k / 2] = static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
  }
  WriteBytes(target, bytes);
}

void AppendRepeated(const fs::path& target, const std::string& rest) {
  std::istringstream parts(rest);
  std::size_t count = 0;
  parts >> count;
  std::string text;
  std::getline(parts >> std::ws, text);
  text = Unescape(text);
  std::string block;
  block.reserve(count * text.size());
  for (std::size_t k = 0; k < count; ++k) block += text;
  WriteBytes(target, block, true);
}

// One line of a .setup or .check file, {case} expanded: VERB NAME REST.
struct Directive {
  std::string line;
  std::string verb;
  std::string name;
  std::string rest;
};

// The directives of the case's file with `extension`, if it has one.
std::vector<Directive> Directives(const Case& c, const char* extension) {
  std::vector<Directive> directives;
  fs::path file = fs::path(c.script).replace_extension(extension);
  if (!fs::exists(file)) return directives;
  std::istringstream lines(ReadBytes(file));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    Directive directive{line, "", "", ""};
    std::istringstream words(Expand(c, line));
    words >> directive.verb >> directive.name;
    std::getline(words >> std::ws, directive.rest);
    directives.push_back(directive);
  }
  return directives;
}

// Runs one setup directive; false (after saying why) when it is malformed or
// fails.
bool RunDirective(Case& c, const Directive& d) {
  const fs::path target = c.folder / d.name;
  if (d.verb == "mkdir") {
    fs::create_directories(target);
  } else if (d.verb == "write") {
    WriteBytes(target, Unescape(d.rest) + "\n");
  } else if (d.verb == "repeat") {
    AppendRepeated(target, d.rest);
  } else if (d.verb == "random") {
    AppendRandomBytes(target, d.rest);
  } else if (d.verb == "copy") {
    fs::copy_file(CopySource(d.rest), target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  } else if (d.verb == "truncate") {
    fs::resize_file(target, std::stoull(d.rest));
  } else if (d.verb == "zero" || d.verb == "scramble") {
    Overwrite(target, d.rest, d.verb == "scramble");
  } else if (d.verb == "patch") {
    Patch(target, d.rest);
  } else if (d.verb == "sqlite") {
    std::string error = kelvra_test::SqliteExec(target, d.rest);
    if (!error.empty()) std::cout << "setup: " << error << "\n";
    return error.empty();
  } else if (d.verb == "lock") {
    c.locks.push_back(std::make_unique<kelvra_test::SqliteLock>(target, "BEGIN EXCLUSIVE"));
    const std::string& error = c.locks.back()->error();
    if (!error.empty()) std::cout << "setup: " << error << "\n";
    return error.empty();
  } else if (d.verb == "short-busy-timeout") {
    c.environment.push_back(kelvra_test::ShortBusyTimeout());
  } else if (d.verb == "run") {
    kelvra_test::RunProgram(c.binary, SplitArguments(d.name + " " + d.rest), c.folder);
  } else {
    std::cout << "unknown setup directive: " << d.line << "\n";
    return false;
  }
  return true;
}

bool RunSetup(Case& c) {
  for (const Directive& directive : Directives(c, ".setup")) {
    if (!RunDirective(c, directive)) return false;
  }
  return true;
}

// Keeps the bytes (and times) of each file that an "unchanged" or
// "untouched" check names.
void KeepFilesToCompare(Case& c) {
  for (const Directive& d : Directives(c, ".check")) {
    if (d.verb != "unchanged" && d.verb != "untouched") continue;
    c.before[d.name] = ReadBytes(c.folder / d.name);
    if (d.verb == "untouched") c.modified[d.name] = fs::last_write_time(c.folder / d.name);
  }
}

// A run's output as a case shows it: standard output, standard error after
// a "[stderr]" line, the folder as {tmp}, and the exit line.
std::string Shown(const Case& c, const kelvra_test::ProgramOutcome& outcome) {
  std::string output = outcome.output;
  if (!outcome.errors.empty()) output += "[stderr]\n" + outcome.errors;
  return ReplaceAllText(output, c.folder.string(), "{tmp}") + outcome.StatusLine() + "\n";
}

// What the checks find after the run.
std::string RunChecks(const Case& c) {
  std::string found;
  for (const Directive& d : Directives(c, ".check")) {
    if (d.verb == "rows") {
      found += "[rows " + d.name + ": " + d.rest + "]\n" +
               kelvra_test::SqliteRows(c.folder / d.name, d.rest);
    } else if (d.verb == "unchanged" || d.verb == "untouched") {
      if (ReadBytes(c.folder / d.name) != c.before.at(d.name)) {
        found += "[changed: " + d.name + "]\n";
      } else if (d.verb == "untouched" &&
                 fs::last_write_time(c.folder / d.name) != c.modified.at(d.name)) {
        found += "[touched: " + d.name + "]\n";
      }
    } else if (d.verb == "run") {
      const std::string arguments = d.name + " " + d.rest;
      found += "[run " + arguments + "]\n" +
               Shown(c, kelvra_test::RunProgram(c.binary, SplitArguments(arguments), c.folder));
    } else {
      found += "[unknown check directive: " + d.line + "]\n";
    }
  }
  return found;
}

// A clean run leaves no journal files of SQLite behind; one that did is
// named after the exit line, so that it fails the comparison. (A case that
// holds a lock keeps them by design.)
std::string SideFilesLeft(const Case& c) {
  if (!c.locks.empty()) return "";
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(c.folder)) {
    std::string name = fs::relative(entry.path(), c.folder).string();
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::string_view tail(suffix);
      if (name.size() > tail.size() &&
          name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
        names.push_back(name);
      }
    }
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += "[side file left: " + name + "]\n";
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

void ShowFirstDifference(const std::string& expected, const std::string& actual) {
  std::vector<std::string> want = Lines(expected);
  std::vector<std::string> got = Lines(actual);
  std::size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  std::cout << "first difference at line " << line + 1 << "\n";
  std::cout << "  expected: " << (line < want.size() ? want[line] : "<end of output>") << "\n";
  std::cout << "  actual:   " << (line < got.size() ? got[line] : "<end of output>") << "\n";
  std::cout << "whole actual output:\n" << actual.substr(0, 20000);
}

int RunCase(Case& c) {
  c.name = c.script.stem().string();
  fs::copy_file(c.script, c.folder / c.script.filename());
  if (!RunSetup(c)) return 1;
  KeepFilesToCompare(c);
  fs::path argsPath = fs::path(c.script).replace_extension(".args");
  std::string args = fs::exists(argsPath) ? ReadBytes(argsPath) : "-c {case}.sql test.mdb";
  fs::path inputPath = fs::path(c.script).replace_extension(".stdin");
  if (!fs::exists(inputPath)) inputPath = "/dev/null";
  kelvra_test::ProgramOutcome outcome = kelvra_test::RunProgram(
      c.binary, SplitArguments(Expand(c, args)), c.folder, c.environment, inputPath);
  std::string actual = Shown(c, outcome) + SideFilesLeft(c);
  c.locks.clear();
  actual += RunChecks(c);

  fs::path expectedPath = fs::path(c.script).replace_extension(".out");
  const char* update = std::getenv("KELVRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    WriteBytes(expectedPath, actual);
    std::cout << "rewrote " << expectedPath.string() << "\n";
    return 0;
  }
  if (!fs::exists(expectedPath)) {
    std::cout << "missing " << expectedPath.string() << "; actual output:\n" << actual;
    return 1;
  }
  std::string expected = ReadBytes(expectedPath);
  if (expected == actual) return 0;
  ShowFirstDifference(expected, actual);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: golden_runner <Kelvra> <area>/<case>.sql\n";
    return 2;
  }
  Case c;
  c.binary = fs::absolute(argv[1]);
  c.script = fs::absolute(argv[2]);
  int result = 1;
  try {
    kelvra_test::TempFolder folder;
    c.folder = folder.path();
    try {
      result = RunCase(c);
    } catch (const CaseSkipped& skipped) {
      std::cout << "skipped: " << skipped.reason << "\n";
      result = kSkipped;
    } catch (const std::exception& error) {
      std::cout << "golden runner: " << error.what() << "\n";
    }
    c.locks.clear();
    if (result == 1) {
      folder.Keep();
      std::cout << "\nthe case's folder is kept: " << c.folder.string() << "\n";
    }
  } catch (const std::exception& error) {
    std::cout << "golden runner: " << error.what() << "\n";
    return 2;
  }
  return result;
}
