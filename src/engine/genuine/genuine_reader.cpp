#include "engine/genuine/genuine_reader.h"

#include <cstdlib>

#include "engine/genuine/file_header.h"
#include "engine/genuine/genuine_file.h"
#include "engine/genuine/reader_process.h"
#include "engine/genuine/schema_reader.h"
#include "engine/genuine/wire_format.h"

namespace engine::genuine {
namespace {

// Rows go to the parent in frames of about this many bytes.
constexpr std::size_t kRowFrameBytes = std::size_t{60} * 1024;

// A failure inside the file's reading, with the file named.
Status InFile(const std::string& path, const Status& status) {
  if (status.ok() || status.description().find(QuotedPath(path)) != std::string::npos) {
    return status;
  }
  return Status::Error(status.code(),
                       "Reading " + QuotedPath(path) + " failed. " + status.description());
}

Status Garbled() { return Status::Internal("The page reader's answer could not be read."); }

// The table's properties (its LvProp blob) decide how a row is decoded only
// through the result type of a calculated field; a table without one is
// read without them, which spares reading the catalog again.
Result<std::vector<std::uint8_t>> RowProperties(GenuineFile& file, const Table& table) {
  for (const Column& column : table.columns) {
    if (column.calculated) return TableProperties(file, table.definitionPage);
  }
  return std::vector<std::uint8_t>{};
}

}  // namespace

ReaderOptions ReaderOptions::FromEnvironment() {
  ReaderOptions options;
  if (const char* codePage = std::getenv(kJet3CodePageVariable)) options.jet3CodePage = codePage;
  return options;
}

Result<std::unique_ptr<GenuineReader>> GenuineReader::Open(const std::string& path,
                                                           const ReaderOptions& options) {
  // Taken first: a change after this moment makes a later read refuse.
  const std::optional<FileIdentity> identity = FileIdentity::Of(path);
  auto header = ReadFileHeader(path);
  if (!header.ok()) return header.status();
  ENGINE_RETURN_IF_ERROR(RefuseProtected(path, header.value()));
  std::unique_ptr<GenuineReader> reader(new GenuineReader(path, options));
  if (identity) reader->identity_ = *identity;
  const FileHeader fileHeader = header.value();
  bool received = false;
  const Status status = RunInChild(
      path,
      [&](FrameSink& sink) -> Status {
        auto file = GenuineFile::Open(path, fileHeader, options.jet3CodePage);
        if (!file.ok()) return file.status();
        auto schema = ReadSchema(*file.value());
        if (!schema.ok()) return schema.status();
        std::string frame;
        WireWriter(frame).Put(schema.value());
        sink.Send(frame);
        return Status::Ok();
      },
      [&](std::string_view frame) {
        WireReader in(frame);
        reader->schema_ = in.GetSchema();
        received = in.ok() && in.AtEnd();
        return received ? Status::Ok() : Garbled();
      },
      ProcessLimits{options.idleLimit});
  if (!status.ok()) return InFile(path, status);
  if (!received) return Garbled();
  return reader;
}

Status GenuineReader::CheckUnchanged() const {
  if (FileIdentity::Of(path_) == identity_) return Status::Ok();
  return Status::File(QuotedPath(path_) +
                      " was changed or replaced by another program after this run began to "
                      "read it; its tables can no longer be read.");
}

Status GenuineReader::ForEachRow(const Table& table, const RowSink& sink) {
  ENGINE_RETURN_IF_ERROR(CheckUnchanged());
  auto header = ReadFileHeader(path_);
  if (!header.ok()) return header.status();
  const FileHeader fileHeader = header.value();
  const Status status = RunInChild(
      path_,
      [&](FrameSink& frames) -> Status {
        auto file = GenuineFile::Open(path_, fileHeader, options_.jet3CodePage);
        if (!file.ok()) return file.status();
        auto properties = RowProperties(*file.value(), table);
        if (!properties.ok()) return properties.status();
        auto rows =
            TableReader::Open(*file.value(), table.definitionPage, table.name, properties.value());
        if (!rows.ok()) return rows.status();
        std::string frame;
        WireWriter out(frame);
        ENGINE_RETURN_IF_ERROR(rows.value()->ForEachRow([&](const Row& row) {
          out.Put(row);
          if (frame.size() >= kRowFrameBytes) {
            frames.Send(frame);
            frame.clear();
          }
          return Status::Ok();
        }));
        if (!frame.empty()) frames.Send(frame);
        return Status::Ok();
      },
      [&](std::string_view frame) {
        WireReader in(frame);
        while (!in.AtEnd()) {
          Row row = in.GetRow();
          if (!in.ok()) return Garbled();
          ENGINE_RETURN_IF_ERROR(sink(row));
        }
        return Status::Ok();
      },
      ProcessLimits{options_.idleLimit});
  return InFile(path_, status);
}

}  // namespace engine::genuine
