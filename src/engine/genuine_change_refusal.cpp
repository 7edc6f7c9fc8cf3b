#include "engine/genuine_change_refusal.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/genuine/writer/jet4_writer.h"
#include "engine/genuine/writer/query_rows.h"
#include "engine/genuine_save.h"

namespace engine {
namespace {

using genuine::FileVersion;

// How many of the things that a file holds and the writer cannot carry a
// refusal names.
constexpr std::size_t kNamedThings = 3;

std::string Quote(const std::string& text) { return "'" + text + "'"; }

Status Refuse(const std::string& description) {
  return Status::Error(StatusCode::readOnly, description);
}

// Each thing of the schema that writing it back would lose, as "'name'
// (what it is)".
std::vector<std::string> ThingsNotCarried(const genuine::Schema& schema) {
  std::vector<std::string> things;
  auto add = [&](const std::string& name, const std::string& what) {
    things.push_back(Quote(name) + " (" + what + ")");
  };
  for (const genuine::NotRead& object : schema.otherObjects) add(object.name, object.reason);
  for (const genuine::Table& table : schema.tables) {
    for (const genuine::Column& column : table.columns) {
      const std::string name = table.name + "." + column.name;
      if (!column.notRead.empty()) {
        add(name, "a field whose values Kelvra does not read");
      } else if (column.calculated) {
        add(name, "a calculated field");
      } else if (column.sortOrder != 0 && column.sortOrder != genuine::kGeneralSortOrder) {
        add(name, "a text field in another sort order than the General one");
      }
    }
  }
  for (const genuine::NotRead& query : schema.queriesNotRead) {
    add(query.name, "a saved query that Kelvra cannot rebuild");
  }
  for (const genuine::Query& query : schema.queries) {
    if (query.kind == genuine::QueryKind::passThrough) {
      add(query.name, "a pass-through query, whose connection Kelvra does not keep");
    } else if (!genuine::writer::DecomposeQuery(query).ok()) {
      add(query.name, "a saved query whose SQL Kelvra cannot write back");
    }
  }
  return things;
}

Status CarriedRefusal(const std::string& path, const std::vector<std::string>& things) {
  std::vector<std::string> items(
      things.begin(),
      things.begin() + static_cast<std::ptrdiff_t>(std::min(things.size(), kNamedThings)));
  if (things.size() > kNamedThings) {
    items.push_back(std::to_string(things.size() - kNamedThings) + " more");
  }
  std::string named;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) named += i + 1 == items.size() ? " and " : ", ";
    named += items[i];
  }
  return Refuse(Quote(path) + " holds what Kelvra cannot write back: " + named +
                "; Kelvra reads the file but does not change it.");
}

std::string FolderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

Status GenuineVersionRefusal(const std::string& path, FileVersion version) {
  const std::string kind =
      version == FileVersion::jet3
          ? "a Jet 3 file (Access 97)"
          : "an " + std::string(genuine::FileVersionName(version)) + " file (Access 2007 or later)";
  return Refuse(Quote(path) + " is " + kind +
                "; Kelvra reads it but writes only Jet 4 files (Access 2000 to 2003), so it "
                "does not change it.");
}

Status GenuineChangeRefusal(const std::string& path, const genuine::Schema& schema) {
  if (schema.version != FileVersion::jet4) return GenuineVersionRefusal(path, schema.version);
  const std::vector<std::string> things = ThingsNotCarried(schema);
  if (!things.empty()) return CarriedRefusal(path, things);
  if (Status writable = genuine::writer::CheckWritable(schema); !writable.ok()) {
    return Refuse(Quote(path) + " cannot be written back as it is (" + writable.description() +
                  "); Kelvra reads the file but does not change it.");
  }
  if (access(path.c_str(), W_OK) != 0) {
    return Refuse("The database " + Quote(path) + " is read-only; it cannot be changed.");
  }
  if (access(FolderOf(SaveTargetOf(path)).c_str(), W_OK | X_OK) != 0) {
    return Refuse(Quote(path) +
                  " cannot be changed: Kelvra writes a changed genuine file whole beside it and "
                  "then puts it in its place, and its folder cannot be written.");
  }
  return Status::Ok();
}

}  // namespace engine
