#include "engine/genuine/genuine_file.h"

#include <algorithm>
#include <set>

#include "engine/genuine/byte_view.h"
#include "engine/genuine/column_kind.h"
#include "engine/genuine/property_blob.h"
#include "engine/genuine/value_decoder.h"

namespace engine::genuine {
namespace {

constexpr int kDeletedOrPointer = 0x4000;
constexpr std::size_t kChainPointer = 4;

std::uint32_t PageOf(std::uint32_t pageRow) { return pageRow >> 8; }

// A calculated field's type byte says how its value is stored; the type of
// the value is its ResultType property.
void UseResultType(const PropertyMap& properties, ColumnDefinition& column) {
  const auto found = properties.find(column.name);
  if (found == properties.end()) return;
  const auto type = found->second.find("ResultType");
  if (type == found->second.end() || type->second.bytes.empty()) return;
  column.type = type->second.bytes[0];
  column.size = std::max(column.size - kCalculatedExtraBytes, 0);
}

void ApplyProperties(const PropertyMap& properties, std::vector<Column>& columns,
                     const TextDecoder& text) {
  for (Column& column : columns) {
    const auto found = properties.find(column.name);
    if (found == properties.end()) continue;
    const auto& values = found->second;
    if (const auto required = values.find("Required"); required != values.end()) {
      column.required = !required->second.bytes.empty() && required->second.bytes[0] != 0;
    }
    if (const auto value = values.find("DefaultValue"); value != values.end()) {
      column.defaultValue = text.Decode(value->second.bytes.data(), value->second.bytes.size());
    }
  }
}

}  // namespace

Result<std::unique_ptr<GenuineFile>> GenuineFile::Open(const std::string& path,
                                                       const FileHeader& header,
                                                       const std::string& codePage) {
  std::unique_ptr<TextDecoder> text;
  if (header.version == FileVersion::jet3) {
    auto decoder =
        TextDecoder::ForCodePage(codePage.empty() ? std::to_string(header.codePage) : codePage);
    if (!decoder.ok()) return decoder.status();
    text = std::move(decoder.value());
  } else {
    text = TextDecoder::ForUnicode();
  }
  auto lib = LibMdb::System();
  if (!lib.ok()) {
    return Status::File("The genuine file " + QuotedPath(path) +
                        " cannot be read: " + lib.status().description());
  }
  MdbHandle* mdb = (*lib)->open(path.c_str(), MDB_NOFLAGS);
  if (mdb == nullptr) {
    return Status::File("The genuine file " + QuotedPath(path) + " cannot be opened.");
  }
  return std::unique_ptr<GenuineFile>(new GenuineFile(**lib, mdb, header, std::move(text)));
}

GenuineFile::~GenuineFile() { lib_.close(mdb_); }

bool GenuineFile::ReadPage(std::uint32_t page, std::vector<std::uint8_t>& bytes) {
  if (page >= header_.pageCount) return false;
  if (lib_.readAltPage(mdb_, page) != header_.pageSize) return false;
  bytes.assign(mdb_->alt_pg_buf, mdb_->alt_pg_buf + header_.pageSize);
  return true;
}

Result<std::vector<std::uint8_t>> GenuineFile::ReadLongValue(const std::uint8_t* field,
                                                             std::size_t size) {
  const LongValueHeader h = ReadLongValueHeader(field);
  const std::uint64_t fileBytes = header_.pageCount * static_cast<std::uint64_t>(header_.pageSize);
  if (h.inlineValue) {
    if (h.length > size - 12) return Status::File("a long value is longer than its row");
    return std::vector<std::uint8_t>(field + 12, field + 12 + h.length);
  }
  if (h.length > fileBytes) return Status::File("a long value is longer than the file");
  std::vector<std::uint8_t> bytes;
  std::set<std::uint32_t> seen;
  std::uint32_t next = h.firstRow;
  while (bytes.size() < h.length) {
    if (next == 0 || PageOf(next) >= header_.pageCount || !seen.insert(next).second) {
      return Status::File("a long value's chain of rows is broken");
    }
    void* buffer = nullptr;
    int offset = 0;
    std::size_t length = 0;
    if (lib_.findPageRow(mdb_, static_cast<int>(next), &buffer, &offset, &length) != 0) {
      return Status::File("a long value's row cannot be found");
    }
    const auto* row = static_cast<const std::uint8_t*>(buffer) + offset;
    if (h.singleRow) {
      if (length < h.length) return Status::File("a long value is longer than its row");
      bytes.assign(row, row + h.length);
      break;
    }
    if (length < kChainPointer) return Status::File("a long value's row is too short");
    next = LittleEndian(row, 4);
    const std::size_t take = std::min<std::size_t>(length - kChainPointer, h.length - bytes.size());
    bytes.insert(bytes.end(), row + kChainPointer, row + kChainPointer + take);
  }
  return bytes;
}

Result<std::unique_ptr<TableReader>> TableReader::Open(
    GenuineFile& file, std::uint32_t page, const std::string& name,
    const std::vector<std::uint8_t>& properties) {
  std::unique_ptr<TableReader> reader(new TableReader(file, name));
  auto joined = JoinDefinitionPages(page, file.header().pageCount,
                                    [&file](std::uint32_t p, std::vector<std::uint8_t>& bytes) {
                                      return file.ReadPage(p, bytes);
                                    });
  if (!joined.ok()) return reader->Damaged(joined.status().description());
  auto definition = ParseTableDefinition(joined.value(), file.jet3(), file.text());
  if (!definition.ok()) return reader->Damaged(definition.status().description());
  reader->definition_ = std::move(definition.value());
  const PropertyMap propertyMap = ReadPropertyBlob(properties, file.text());
  for (auto& column : reader->definition_.columns) {
    reader->calculated_.push_back(IsCalculated(column, file.jet3()));
    if (reader->calculated_.back()) UseResultType(propertyMap, column);
    reader->columns_.push_back(ColumnFromDefinition(column, file.jet3()));
  }
  ApplyProperties(propertyMap, reader->columns_, file.text());
  reader->skipped_.assign(reader->columns_.size(), false);
  MdbCatalogEntry& entry = reader->entry_;
  entry.mdb = file.handle();
  entry.object_type = MDB_TABLE;
  entry.table_pg = page;
  reader->table_ = file.lib().readTable(&entry);
  if (reader->table_ == nullptr || file.lib().readColumns(reader->table_) == nullptr) {
    return reader->Damaged("its table definition cannot be read");
  }
  const auto& columns = reader->definition_.columns;
  if (reader->table_->num_cols != columns.size()) {
    return reader->Damaged("its table definition is damaged: the column counts disagree");
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto* col = static_cast<const MdbColumn*>(reader->table_->columns->pdata[i]);
    if (col->col_num != columns[i].number) {
      return reader->Damaged("its table definition is damaged: the column numbers disagree");
    }
  }
  return reader;
}

void TableReader::ReadOnly(const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    skipped_[i] = std::find(names.begin(), names.end(), columns_[i].name) == names.end();
  }
}

TableReader::~TableReader() {
  if (table_ != nullptr) file_.lib().freeTableDef(table_);
}

Status TableReader::Damaged(const std::string& what) const {
  return Status::File("The table '" + name_ + "' of the genuine file is damaged: " + what + ".");
}

// The pages come from the table's usage map alone. The page walker's own
// walk falls back, on a map it cannot read, to every page of the file that
// names the table, and so to freed pages whose rows were deleted long ago.
Status TableReader::ForEachRow(const std::function<Status(const Row&)>& sink) {
  MdbHandle* mdb = file_.handle();
  if (table_->map_sz < 1 || table_->usage_map[0] > 1) return Damaged("its page map is damaged");
  std::uint32_t last = 0;
  for (;;) {
    const gint32 next = file_.lib().mapFindNext(mdb, table_->usage_map,
                                                static_cast<unsigned int>(table_->map_sz), last);
    if (next == 0) break;
    const auto page = static_cast<std::uint32_t>(next);
    if (next < 0 || page <= last || page >= file_.header().pageCount) {
      return Damaged("its page map is damaged");
    }
    last = page;
    if (file_.lib().readPage(mdb, page) != file_.header().pageSize)
      return Damaged("a page cannot be read");
    // A page of the map that is no data page of this table holds none of its rows.
    if (mdb->pg_buf[0] != MDB_PAGE_DATA ||
        LittleEndian(mdb->pg_buf + 4, 4) != static_cast<std::uint32_t>(entry_.table_pg)) {
      continue;
    }
    ENGINE_RETURN_IF_ERROR(ReadRowsOfPage(sink));
  }
  return Status::Ok();
}

Status TableReader::ReadRowsOfPage(const std::function<Status(const Row&)>& sink) {
  MdbHandle* mdb = file_.handle();
  const int slotsAt = mdb->fmt->row_count_offset;
  const int pageSize = file_.header().pageSize;
  const int rows = file_.lib().getInt16(mdb->pg_buf, slotsAt);
  if (rows < 0 || slotsAt + 2 + rows * 2 > pageSize)
    return Damaged("a data page holds too many rows");
  Row row;
  for (int slot = 0; slot < rows; ++slot) {
    const int raw = file_.lib().getInt16(mdb->pg_buf, slotsAt + 2 + slot * 2);
    if ((raw & kDeletedOrPointer) != 0) continue;
    int start = 0;
    std::size_t size = 0;
    if (file_.lib().findRow(mdb, slot, &start, &size) != 0) {
      return Damaged("a row lies outside its page");
    }
    start &= kRowOffsetMask;
    if (size == 0) continue;
    ENGINE_RETURN_IF_ERROR(DecodeRow(start, size, row));
    ENGINE_RETURN_IF_ERROR(sink(row));
  }
  return Status::Ok();
}

Status TableReader::DecodeRow(int start, std::size_t size, Row& row) {
  MdbHandle* mdb = file_.handle();
  const auto count = static_cast<std::size_t>(table_->num_cols);
  fields_.resize(count);
  std::vector<MdbField>& fields = fields_;
  const int stored = file_.lib().crackRow(table_, start, size, fields.data());
  if (stored < 0) return Damaged("a row cannot be split into its fields");
  const auto* page = static_cast<const std::uint8_t*>(mdb->pg_buf);
  const auto rowEnd = static_cast<std::size_t>(start) + size;
  const LongValueSource longValues = [this](const std::uint8_t* header, std::size_t bytes) {
    return file_.ReadLongValue(header, bytes);
  };
  const DecodeContext context{file_.text(), longValues};
  row.assign(count, Value::Null());
  for (std::size_t i = 0; i < count; ++i) {
    const ColumnDefinition& column = definition_.columns[i];
    if (!columns_[i].notRead.empty() || skipped_[i]) continue;
    FieldBytes field;
    // A column added after the row was written is not in it: Null (False).
    field.nullBit = fields[i].is_null != 0 || column.number >= stored;
    if (!field.nullBit && (column.type != typeBool || calculated_[i])) {
      if (fields[i].siz < 0 || fields[i].start < start ||
          static_cast<std::size_t>(fields[i].start) + static_cast<std::size_t>(fields[i].siz) >
              rowEnd) {
        return Damaged("a field of column '" + column.name + "' lies outside its row");
      }
      field.data = page + fields[i].start;
      field.size = static_cast<std::size_t>(fields[i].siz);
    }
    auto value = calculated_[i] ? DecodeCalculatedField(column.type, field, context)
                                : DecodeField(column.type, column.secondMisc, field, context);
    if (!value.ok()) {
      return Damaged("column '" + column.name + "': " + value.status().description());
    }
    row[i] = std::move(value.value());
  }
  return Status::Ok();
}

}  // namespace engine::genuine
