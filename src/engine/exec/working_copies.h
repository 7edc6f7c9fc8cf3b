// WorkingCopies: the working copies (working_copy.h) of the genuine files
// that one connection reads: the database's own file when it is genuine
// (the connection's "main"), and each genuine file that an IN "file" names,
// attached as a private temporary database of its own ("jetcopy1", ...)
// when a statement first names it and kept until the connection closes. So
// each file's catalog is read, and each of its tables copied, once a run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exec/working_copy.h"
#include "engine/genuine/genuine_reader.h"
#include "engine/notice.h"
#include "engine/sqlite/connection.h"
#include "engine/status.h"

namespace engine::exec {

class WorkingCopies {
 public:
  // The connection must outlive the copies.
  WorkingCopies(sqlite::Connection& connection, genuine::ReaderOptions options)
      : connection_(connection), options_(std::move(options)) {}

  // Makes the copy of the database's own genuine file in "main", from its
  // reader (started with GenuineReader::Start, its schema not yet received).
  Status MakeMain(std::unique_ptr<genuine::GenuineReader> reader);
  // Makes the copy in "main" of a new genuine Jet 4 file to be written at `path`.
  Status MakeNewMain(const std::string& path);
  // The copy in "main", or nullptr when the database is a file of ours.
  WorkingCopy* main() { return main_; }
  const WorkingCopy* main() const { return main_; }

  // The copy of the genuine file at `path` (`key` tells files apart: its
  // canonical path), made and attached when first asked for. Fails with the
  // reader's description, naming the file, when it cannot be read.
  Result<WorkingCopy*> Attach(const std::string& path, const std::string& key);

  // Copies the rows of `table` into the copy under `schema` unless a
  // statement already has (WorkingCopy::Fill); Ok for a schema that holds
  // no copy.
  Status Fill(std::string_view schema, const catalog::Table& table);
  // Makes `table` of `catalog`, a table under `schema` that a statement is
  // to change, ready for it: WorkingCopy::MakeChangeable for the copy in
  // "main" when it may be changed, else Fill (the change itself is refused).
  Status PrepareChange(std::string_view schema, const catalog::Catalog& catalog,
                       const catalog::Table& table);
  // After a rollback: WorkingCopy::ForgetReadyTables for every copy.
  void ForgetReadyTables();
  // How many tables of the copy in "main" are ready for changes.
  std::size_t ReadyTables() const { return main_ != nullptr ? main_->ReadyTables() : 0; }

  // The notices of the copies made since the last call, in order.
  std::vector<Notice> TakeNotices();

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<WorkingCopy> copy;
  };
  void Keep(std::string key, std::unique_ptr<WorkingCopy> copy);

  sqlite::Connection& connection_;
  genuine::ReaderOptions options_;
  std::vector<Entry> copies_;
  WorkingCopy* main_ = nullptr;
  int attachments_ = 0;  // schema names handed out, failed attempts included
  std::vector<Notice> notices_;
};

}  // namespace engine::exec
