// GenuineFile and TableReader: a genuine file opened with the page walker
// (libmdb), and the rows of one of its tables decoded.
//
// These run only inside the reading process (reader_process.h): the page
// walker trusts the file, so a damaged file may crash or stall it there. What
// can be checked here is checked, so that most damage is a described failure
// rather than a crash: the definition's pages and every offset in it, every
// row's place on its page, every field's bytes within its row, and every
// long value's chain of rows (within the file, no loop, the length it
// declares).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/genuine/file_header.h"
#include "engine/genuine/genuine_schema.h"
#include "engine/genuine/libmdb.h"
#include "engine/genuine/table_definition.h"
#include "engine/genuine/text_decoder.h"
#include "engine/status.h"

namespace engine::genuine {

class GenuineFile {
 public:
  // Opens the file whose header was read and checked. `codePage` names the
  // code page of Jet 3 text; empty means the one the header names.
  static Result<std::unique_ptr<GenuineFile>> Open(const std::string& path,
                                                   const FileHeader& header,
                                                   const std::string& codePage);
  ~GenuineFile();
  GenuineFile(const GenuineFile&) = delete;
  GenuineFile& operator=(const GenuineFile&) = delete;

  const FileHeader& header() const { return header_; }
  bool jet3() const { return header_.version == FileVersion::jet3; }
  const TextDecoder& text() const { return *text_; }
  MdbHandle* handle() const { return mdb_; }
  // The page walker's functions, for calls on handle().
  const LibMdb& lib() const { return lib_; }

  // A copy of page `page`; false when it lies outside the file.
  bool ReadPage(std::uint32_t page, std::vector<std::uint8_t>& bytes);
  // The bytes of the long value whose header (12 bytes, then any inline
  // bytes) is given.
  Result<std::vector<std::uint8_t>> ReadLongValue(const std::uint8_t* field, std::size_t size);

 private:
  GenuineFile(const LibMdb& lib, MdbHandle* mdb, const FileHeader& header,
              std::unique_ptr<TextDecoder> text)
      : lib_(lib), mdb_(mdb), header_(header), text_(std::move(text)) {}

  const LibMdb& lib_;
  MdbHandle* mdb_;
  FileHeader header_;
  std::unique_ptr<TextDecoder> text_;
};

class TableReader {
 public:
  // The table whose definition starts on `page`; `name` is for
  // descriptions. `properties` is the table's LvProp blob from MSysObjects
  // (empty for none): it gives Required, DefaultValue and the result type of
  // a calculated field.
  static Result<std::unique_ptr<TableReader>> Open(GenuineFile& file, std::uint32_t page,
                                                   const std::string& name,
                                                   const std::vector<std::uint8_t>& properties);
  ~TableReader();
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  const TableDefinition& definition() const { return definition_; }
  // The engine's columns, in table order, with their properties.
  const std::vector<Column>& columns() const { return columns_; }

  // Decodes only the named columns from now on; the others come as Null.
  // Names that the table lacks are ignored.
  void ReadOnly(const std::vector<std::string>& names);

  // Hands every row to `sink` in page order; a failure from the sink or a
  // damaged row stops the walk and is answered.
  Status ForEachRow(const std::function<Status(const Row&)>& sink);

 private:
  TableReader(GenuineFile& file, std::string name) : file_(file), name_(std::move(name)) {}
  Status ReadRowsOfPage(const std::function<Status(const Row&)>& sink);
  Status DecodeRow(int start, std::size_t size, Row& row);
  Status Damaged(const std::string& what) const;

  GenuineFile& file_;
  std::string name_;
  MdbCatalogEntry entry_{};  // what the page walker's table refers to
  MdbTableDef* table_ = nullptr;
  TableDefinition definition_;
  std::vector<Column> columns_;
  std::vector<bool> calculated_;  // per column: a calculated field
  std::vector<bool> skipped_;     // per column: not decoded (ReadOnly)
  std::vector<MdbField> fields_;  // where the fields of the current row lie
};

}  // namespace engine::genuine
