#include "external_readers.h"

#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "support/test_data.h"

namespace kelvra_test {

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

namespace {

std::filesystem::path JackcessFolder() { return SharedFolder() / "tools/jackcess"; }

}  // namespace

std::string JetcheckMissing() {
  static const std::string reason = [] {
    const std::filesystem::path checker = JackcessFolder() / "jetcheck";
    std::string missing = MissingSharedFile(checker);
    if (missing.empty() && RunCommand(Quote(checker.string()) + " version").status != 0)
      missing = checker.string() + " does not run here (it needs java)";
    return missing;
  }();
  return reason;
}

std::string JetcheckPath() {
  return JetcheckMissing().empty() ? (JackcessFolder() / "jetcheck").string() : "";
}

std::string JackcessJar() { return (JackcessFolder() / "lib/jackcess.jar").string(); }

std::string MdbReaderModules() {
  const std::string modules = KELVRA_NODE_MODULES;
  if (!std::filesystem::exists(modules + "/mdb-reader/package.json")) return "";
  return RunCommand("node --version").status == 0 ? modules : "";
}

bool HaveMdbTools() { return RunCommand("mdb-ver --version").status == 0; }

std::string JetcheckProblems(const std::string& file) {
  CommandResult r = RunCommand(Quote(JetcheckPath()) + " check --strict --system " + Quote(file));
  return r.status == 0 ? "" : r.output;
}

std::string JetcheckDump(const std::string& file, bool rawDates, bool properties) {
  CommandResult r = RunCommand(Quote(JetcheckPath()) + " dump " + (rawDates ? "--raw-dates " : "") +
                               (properties ? "--props " : "") + Quote(file));
  const std::size_t firstLine = r.output.find('\n');
  std::string body = firstLine == std::string::npos ? r.output : r.output.substr(firstLine + 1);
  if (r.status != 0) body = "exit " + std::to_string(r.status) + "\n" + body;
  return body;
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string SortedLines(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

}  // namespace

namespace {

// Every table's rows as mdb-export gives them, sorted, after the table list.
std::string MdbTablesAndRows(const std::string& file, const std::string& schema) {
  CommandResult tables = RunCommand("mdb-tables -1 " + Quote(file));
  std::string view =
      "mdb-tables exit " + std::to_string(tables.status) + "\n" + SortedLines(tables.output);
  view += schema;
  std::vector<std::string> names = Lines(tables.output);
  std::sort(names.begin(), names.end());
  for (const std::string& table : names) {
    CommandResult rows = RunCommand("mdb-export -e -b hex -D '%Y-%m-%d' -T '%Y-%m-%d %H:%M:%S' " +
                                    Quote(file) + " " + Quote(table));
    view += "mdb-export " + table + " exit " + std::to_string(rows.status) + "\n" +
            SortedLines(rows.output);
  }
  return view;
}

}  // namespace

std::string MdbToolsView(const std::string& file) {
  // The postgres form lists the indexes and foreign keys; the access form does not.
  CommandResult schema =
      RunCommand("mdb-schema --indexes --relations --no-not-null --no-default-values " +
                 Quote(file) + " postgres 2>&1 | grep -v '^--'");
  return MdbTablesAndRows(file, "mdb-schema\n" + SortedLines(schema.output));
}

std::string MdbToolsRows(const std::string& file) { return MdbTablesAndRows(file, ""); }

std::string MdbSchemaWithConstraints(const std::string& file) {
  return RunCommand("mdb-schema --not-null --default-values " + Quote(file) + " postgres").output;
}

std::string MdbReaderView(const std::string& file) {
  CommandResult r = RunCommand("node " + Quote(KELVRA_TEST_SOURCE_DIR "/mdb_reader_dump.mjs") +
                               " " + Quote(MdbReaderModules()) + " " + Quote(file));
  return "exit " + std::to_string(r.status) + "\n" + r.output;
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = Lines(expected), b = Lines(actual);
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<end>";
    const std::string y = i < b.size() ? b[i] : "<end>";
    if (x != y) {
      return "line " + std::to_string(i + 1) + ":\n  expected: " + x.substr(0, 300) +
             "\n  actual:   " + y.substr(0, 300);
    }
  }
  return "";
}

}  // namespace kelvra_test
