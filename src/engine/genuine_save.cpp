#include "engine/genuine_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/database_file.h"
#include "engine/genuine/writer/jet4_writer.h"
#include "engine/genuine_copy_schema.h"
#include "engine/sqlite/quote_identifier.h"
#include "engine/values/conversion.h"
#include "engine/values/sqlite_value.h"

namespace engine {
namespace {

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// The rows of each table to write: from the copy, or streamed from the file.
class CopyRows : public genuine::RowSource {
 public:
  CopyRows(sqlite::Connection& connection, exec::WorkingCopy& copy, const CopySchema& written)
      : connection_(connection), copy_(copy), written_(written) {
    for (std::size_t i = 0; i < written.schema.tables.size(); ++i) {
      positions_.emplace(&written.schema.tables[i], i);
    }
  }

  Status ForEachRow(const genuine::Table& table, const genuine::RowSink& sink) override {
    const auto at = positions_.find(&table);
    if (at == positions_.end()) return Status::Internal("The writer asked for an unknown table.");
    if (const genuine::Table* source = written_.streamedFrom[at->second]) {
      return copy_.reader()->ForEachRow(*source, sink);
    }
    return FromCopy(*written_.tables[at->second], sink);
  }

 private:
  // In rowid order: the file's order for a table copied from it, and the
  // order of arrival for the records added since.
  Status FromCopy(const catalog::Table& table, const genuine::RowSink& sink) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      sql += (i > 0 ? ", " : "") + sqlite::QuoteIdentifier(table.columns[i].sqliteName);
    }
    sql += " FROM main." + sqlite::QuoteIdentifier(table.sqliteName) + " ORDER BY rowid";
    auto select = connection_.PrepareUncached(sql, "reading the working copy");
    if (!select.ok()) return select.status();
    genuine::Row row(table.columns.size());
    while (select->Step()) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = ValueToWrite(ReadColumn(select->get(), static_cast<int>(i), table.columns[i].type),
                              table.columns[i]);
      }
      ENGINE_RETURN_IF_ERROR(sink(row));
    }
    return select->stepStatus();
  }

  // A DECIMAL travels to the writer as its exact text with the field's scale
  // of decimals (genuine_schema.h); every other value as the copy holds it.
  static Value ValueToWrite(Value value, const catalog::Column& column) {
    if (column.type != JetType::jetDecimal || value.type() != JetType::jetDecimal) return value;
    return Value::Text(WithDecimalScale(std::move(value), column.scale).AsDecimal().Text());
  }

  sqlite::Connection& connection_;
  exec::WorkingCopy& copy_;
  const CopySchema& written_;
  std::map<const genuine::Table*, std::size_t> positions_;
};

// An exclusive lock on the file a save replaces, held from the check that
// it is unchanged to the rename: another run that saves it waits for it (as
// long as for a locked file of ours), then finds it replaced.
class SaveLock {
 public:
  ~SaveLock() {
    if (fd_ >= 0) close(fd_);  // also lets go of the lock
  }

  Status Take(const std::string& target) {
    fd_ = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return Status::File("The database file " + Quote(target) + " cannot be opened.");
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kDefaultBusyTimeoutMs);
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) break;  // a filesystem without locks
      if (std::chrono::steady_clock::now() >= until) {
        return Status::Error(StatusCode::busy, "The database file " + Quote(target) +
                                                   " is locked by another process.");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Status::Ok();
  }

  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Ok while the file at the path is, unchanged, the one the run read.
Status CheckUnchanged(const exec::WorkingCopy& copy, const SaveLock& lock) {
  const genuine::GenuineReader& reader = *copy.reader();
  ENGINE_RETURN_IF_ERROR(reader.CheckUnchanged());
  if (genuine::FileIdentity::OfOpenFile(lock.fd()) != reader.identity()) {
    return Status::File(Quote(copy.path()) +
                        " was changed or replaced by another program while this run was "
                        "changing it; its changes are not written, so that the other "
                        "program's are not lost.");
  }
  return Status::Ok();
}

}  // namespace

std::string SaveTargetOf(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

Status SaveGenuineFile(sqlite::Connection& connection, const catalog::Catalog& catalog,
                       exec::WorkingCopy& copy) {
  const std::string target = copy.reader() != nullptr ? SaveTargetOf(copy.path()) : copy.path();
  genuine::writer::WriteOptions options;
  SaveLock lock;
  if (copy.reader() != nullptr) {
    ENGINE_RETURN_IF_ERROR(lock.Take(target));
    ENGINE_RETURN_IF_ERROR(CheckUnchanged(copy, lock));
    struct stat info {};
    if (fstat(lock.fd(), &info) == 0) options.fileMode = static_cast<int>(info.st_mode & 07777);
  }
  auto written = SchemaToWrite(connection, catalog, copy);
  if (!written.ok()) return written.status();
  RemoveStaleDrafts(target);
  CopyRows rows(connection, copy, *written);
  return genuine::writer::WriteJet4File(written->schema, rows, target, options);
}

}  // namespace engine
