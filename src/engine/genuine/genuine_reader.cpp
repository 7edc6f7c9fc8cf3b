#include "engine/genuine/genuine_reader.h"

#include <algorithm>
#include <cstdlib>

#include "engine/genuine/file_header.h"
#include "engine/genuine/genuine_file.h"
#include "engine/genuine/schema_reader.h"
#include "engine/genuine/wire_format.h"

namespace engine::genuine {
namespace {

// The requests to the reading process: the schema; a table's rows (its
// definition page, its name, whether it has a calculated field).
constexpr std::uint8_t kSchemaRequest = 's';
constexpr std::uint8_t kRowsRequest = 'r';

// Rows go to the parent in frames of about this many bytes, each twice the
// one before from the first size to the last: the parent copies the first
// rows while the later ones are read.
constexpr std::size_t kFirstRowFrameBytes = std::size_t{4} * 1024;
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

}  // namespace

ReaderOptions ReaderOptions::FromEnvironment() {
  ReaderOptions options;
  if (const char* codePage = std::getenv(kJet3CodePageVariable)) options.jet3CodePage = codePage;
  return options;
}

GenuineReader::GenuineReader(std::string path, ReaderOptions options, const FileHeader& header)
    : path_(std::move(path)),
      options_(std::move(options)),
      header_(header),
      process_(
          path_, [this](std::string_view request, FrameSink& sink) { return Serve(request, sink); },
          ProcessLimits{options_.idleLimit}) {}

GenuineReader::~GenuineReader() = default;

Result<std::unique_ptr<GenuineReader>> GenuineReader::Open(const std::string& path,
                                                           const ReaderOptions& options) {
  auto reader = Start(path, options);
  if (!reader.ok()) return reader.status();
  ENGINE_RETURN_IF_ERROR(reader.value()->ReceiveSchema());
  return reader;
}

Result<std::unique_ptr<GenuineReader>> GenuineReader::Start(const std::string& path,
                                                            const ReaderOptions& options) {
  // Taken first: a change after this moment makes a later read refuse.
  const std::optional<FileIdentity> identity = FileIdentity::Of(path);
  auto header = ReadFileHeader(path);
  if (!header.ok()) return header.status();
  ENGINE_RETURN_IF_ERROR(RefuseProtected(path, header.value()));
  std::unique_ptr<GenuineReader> reader(new GenuineReader(path, options, header.value()));
  if (identity) reader->identity_ = *identity;
  std::string request;
  WireWriter(request).U8(kSchemaRequest);
  ENGINE_RETURN_IF_ERROR(InFile(path, reader->process_.Send(request)));
  return reader;
}

Status GenuineReader::ReceiveSchema() {
  bool received = false;
  const Status status = process_.Receive([&](std::string_view frame) {
    WireReader in(frame);
    schema_ = in.GetSchema();
    received = in.ok() && in.AtEnd();
    return received ? Status::Ok() : Garbled();
  });
  if (!status.ok()) return InFile(path_, status);
  return received ? Status::Ok() : Garbled();
}

Status GenuineReader::CheckUnchanged() const {
  if (FileIdentity::Of(path_) == identity_) return Status::Ok();
  return Status::File(QuotedPath(path_) +
                      " was changed or replaced by another program after this run began to "
                      "read it; its tables can no longer be read.");
}

Status GenuineReader::ForEachRow(const Table& table, const RowSink& sink) {
  ENGINE_RETURN_IF_ERROR(CheckUnchanged());
  std::string request;
  WireWriter out(request);
  out.U8(kRowsRequest);
  out.U32(table.definitionPage);
  out.Text(table.name);
  out.Bool(std::any_of(table.columns.begin(), table.columns.end(),
                       [](const Column& column) { return column.calculated; }));
  const Status status = process_.Ask(request, [&](std::string_view frame) {
    WireReader in(frame);
    while (!in.AtEnd()) {
      Row row = in.GetRow();
      if (!in.ok()) return Garbled();
      ENGINE_RETURN_IF_ERROR(sink(row));
    }
    return Status::Ok();
  });
  return InFile(path_, status);
}

Status GenuineReader::Serve(std::string_view request, FrameSink& sink) {
  if (file_ == nullptr) {
    auto file = GenuineFile::Open(path_, header_, options_.jet3CodePage);
    if (!file.ok()) return file.status();
    file_ = std::move(file).value();
  }
  WireReader in(request);
  const std::uint8_t kind = in.U8();
  Status served = Garbled();
  if (kind == kSchemaRequest && in.ok() && in.AtEnd()) served = SendSchema(sink);
  if (kind == kRowsRequest) served = SendRows(in, sink);
  // The page walker may keep what a damaged page left it: the next request
  // opens the file afresh.
  if (!served.ok()) file_.reset();
  return served;
}

Status GenuineReader::SendSchema(FrameSink& sink) {
  auto schema = ReadSchema(*file_);
  if (!schema.ok()) return schema.status();
  std::string frame;
  WireWriter(frame).Put(schema.value());
  sink.Send(frame);
  return Status::Ok();
}

Status GenuineReader::SendRows(WireReader& in, FrameSink& sink) {
  const std::uint32_t definitionPage = in.U32();
  const std::string name = in.Text();
  const bool calculated = in.Bool();
  if (!in.ok() || !in.AtEnd()) return Garbled();
  // The table's properties (its LvProp blob) decide how a row is decoded only
  // through the result type of a calculated field; a table without one is
  // read without them, which spares reading the catalog again.
  std::vector<std::uint8_t> properties;
  if (calculated) {
    auto read = TableProperties(*file_, definitionPage);
    if (!read.ok()) return read.status();
    properties = std::move(read).value();
  }
  auto rows = TableReader::Open(*file_, definitionPage, name, properties);
  if (!rows.ok()) return rows.status();
  std::string frame;
  WireWriter out(frame);
  std::size_t frameBytes = kFirstRowFrameBytes;
  ENGINE_RETURN_IF_ERROR(rows.value()->ForEachRow([&](const Row& row) {
    out.Put(row);
    if (frame.size() >= frameBytes) {
      sink.Send(frame);
      frame.clear();
      frameBytes = std::min(2 * frameBytes, kRowFrameBytes);
    }
    return Status::Ok();
  }));
  if (!frame.empty()) sink.Send(frame);
  return Status::Ok();
}

}  // namespace engine::genuine
