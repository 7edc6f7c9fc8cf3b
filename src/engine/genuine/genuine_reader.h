// GenuineReader: a genuine Jet 3, Jet 4 or ACE file, read.
//
// Open checks the file's header (a genuine file, a known version, whole
// pages; refused with a description when it has a database password or is
// an encrypted ACE file), then reads its schema: tables with their columns and
// indexes, relations, saved queries rebuilt as Jet SQL, and what else the
// file holds. ForEachRow then hands a table's rows, decoded, in page order.
// The reading itself runs in a child process under a time limit (see
// reader_process.h), so a damaged or hostile file fails with a description
// naming it, never with a crash or a hang of the caller, and nothing of the
// page reader's own messages reaches the terminal. One child reads the
// schema and then each table asked for, with the file open all along; it
// ends with the reader.
//
// Nothing is ever written to the file.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/genuine/file_header.h"
#include "engine/genuine/file_identity.h"
#include "engine/genuine/genuine_schema.h"
#include "engine/genuine/reader_process.h"
#include "engine/status.h"

namespace engine::genuine {

struct ReaderOptions {
  // The code page of Jet 3 text, as an ICU converter name or a Windows code
  // page number; empty for the one the file's header names.
  std::string jet3CodePage;
  // A read that gives nothing for this long is stopped as damaged.
  std::chrono::milliseconds idleLimit{10000};

  // The defaults, with jet3CodePage taken from KELVRA_JET3_CODEPAGE where it
  // is set: for Jet 3 files whose header names the wrong code page.
  static ReaderOptions FromEnvironment();
};

inline constexpr const char* kJet3CodePageVariable = "KELVRA_JET3_CODEPAGE";

class GenuineFile;
class WireReader;

class GenuineReader : public RowSource {
 public:
  ~GenuineReader() override;

  static Result<std::unique_ptr<GenuineReader>> Open(const std::string& path,
                                                     const ReaderOptions& options);
  // Open in two steps, so that the caller can work while the schema is
  // read: Start checks the header and sets the reading process to the
  // schema; ReceiveSchema waits for it and must come before any other call.
  // Each fails as Open does.
  static Result<std::unique_ptr<GenuineReader>> Start(const std::string& path,
                                                      const ReaderOptions& options);
  Status ReceiveSchema();

  const std::string& path() const { return path_; }
  // The file's header, known from Start.
  const FileHeader& header() const { return header_; }
  const Schema& schema() const { return schema_; }
  // The file as it was when its schema was read.
  const FileIdentity& identity() const { return identity_; }

  // Hands every row of `table` (one of schema().tables) to `sink`, each a
  // Value per column in table order; a column with `notRead` set gives Null.
  // A damaged table fails with a description naming the file and the table;
  // so does a file that another program changed or replaced since its schema
  // was read (its tables no longer lie where the schema says).
  Status ForEachRow(const Table& table, const RowSink& sink) override;

  // Ok while the file is the one whose schema was read, unchanged.
  Status CheckUnchanged() const;

 private:
  GenuineReader(std::string path, ReaderOptions options, const FileHeader& header);
  // In the reading process: answers a request of Open or ForEachRow.
  Status Serve(std::string_view request, FrameSink& sink);
  Status SendSchema(FrameSink& sink);
  Status SendRows(WireReader& request, FrameSink& sink);

  std::string path_;
  ReaderOptions options_;
  FileHeader header_;
  FileIdentity identity_;
  Schema schema_;
  ReaderProcess process_;
  // The file as the reading process opened it, kept there between requests;
  // always empty in the caller's process.
  std::unique_ptr<GenuineFile> file_;
};

}  // namespace engine::genuine
