#include "engine/genuine/writer/table_writer.h"

#include <algorithm>

#include "engine/genuine/jet_format.h"
#include "engine/genuine/writer/index_key.h"
#include "engine/genuine/writer/usage_map.h"

namespace engine::genuine::writer {
namespace {

Bytes EmptyDataPage(std::uint32_t owner) {
  Bytes page(jet4::kPageSize, 0);
  page[0] = kPageData;
  page[1] = 0x01;
  PutU16(page, jet4::kDataFreeSpace, static_cast<std::uint32_t>(jet4::kDataInitialFree));
  PutU32(page, jet4::kDataOwner, owner);
  return page;
}

Bytes EmptyLongValuePage() {
  Bytes page = EmptyDataPage(0);
  page[4] = 'L';
  page[5] = 'V';
  page[6] = 'A';
  page[7] = 'L';
  return page;
}

// Places `row` on `page` (which has `rows` rows and `free` bytes free),
// last row lowest; answers its row number.
std::uint8_t PlaceRow(Bytes& page, std::size_t& rows, std::size_t& free, const Bytes& row) {
  const std::size_t end =
      rows == 0 ? jet4::kPageSize
                : GetU16(page.data(), page.size(), jet4::kDataRowTable + 2 * (rows - 1));
  const std::size_t start = end - row.size();
  std::copy(row.begin(), row.end(), page.begin() + static_cast<std::ptrdiff_t>(start));
  PutU16(page, jet4::kDataRowTable + 2 * rows, static_cast<std::uint32_t>(start));
  free -= row.size() + 2;
  PutU16(page, jet4::kDataFreeSpace, static_cast<std::uint32_t>(free));
  PutU16(page, jet4::kDataRowCount, static_cast<std::uint32_t>(rows + 1));
  return static_cast<std::uint8_t>(rows++);
}

bool Fits(std::size_t rows, std::size_t free, std::size_t size) {
  return rows < jet4::kMaxRowsPerDataPage && size + 2 <= free;
}

}  // namespace

// Long values that leave their rows: a value of up to one page's row goes to
// a row of the current long-value page, a longer one to a chain of rows on
// pages of its own, each row naming the next.
class TableWriter::LongValues : public LongValueSink {
 public:
  LongValues(PageAllocator& allocator, const PageWriter& write)
      : allocator_(allocator), write_(write) {}

  Result<Bytes> Store(const Bytes& value) override {
    ByteBuffer field;
    if (value.size() <= jet4::kMaxLongValueRow) {
      if (page_.empty() || !Fits(rows_, free_, value.size())) ENGINE_RETURN_IF_ERROR(Start());
      const std::uint8_t row = PlaceRow(page_, rows_, free_, value);
      field.U32(static_cast<std::uint32_t>(value.size()) | std::uint32_t{jet4::kLongValueOneRow}
                                                               << 24);
      field.U8(row);
      field.U24(pageNumber_);
      field.U32(0);
      return field.Take();
    }
    // A chain: every segment on a page of its own, written last first so
    // that each knows the page of the one after it.
    const std::size_t segment = jet4::kMaxLongValueRow - 4;
    const std::size_t count = (value.size() + segment - 1) / segment;
    std::vector<std::uint32_t> pages(count);
    for (std::uint32_t& p : pages) p = allocator_.Allocate();
    for (std::size_t i = count; i-- > 0;) {
      const std::size_t begin = i * segment;
      const std::size_t end = std::min(value.size(), begin + segment);
      Bytes row;
      row.reserve(end - begin + 4);
      row.push_back(0);  // the next segment is row 0 of its page
      const std::uint32_t next = i + 1 < count ? pages[i + 1] : 0;
      row.push_back(static_cast<std::uint8_t>(next & 0xFF));
      row.push_back(static_cast<std::uint8_t>((next >> 8) & 0xFF));
      row.push_back(static_cast<std::uint8_t>((next >> 16) & 0xFF));
      row.insert(row.end(), value.begin() + static_cast<std::ptrdiff_t>(begin),
                 value.begin() + static_cast<std::ptrdiff_t>(end));
      Bytes page = EmptyLongValuePage();
      std::size_t rows = 0, free = jet4::kDataInitialFree;
      PlaceRow(page, rows, free, row);
      ENGINE_RETURN_IF_ERROR(write_(pages[i], page));
    }
    field.U32(static_cast<std::uint32_t>(value.size()) | std::uint32_t{jet4::kLongValueChain}
                                                             << 24);
    field.U8(0);
    field.U24(pages.front());
    field.U32(0);
    return field.Take();
  }

  Status Flush() {
    if (page_.empty()) return Status::Ok();
    Status written = write_(pageNumber_, page_);
    page_.clear();
    return written;
  }

 private:
  Status Start() {
    ENGINE_RETURN_IF_ERROR(Flush());
    page_ = EmptyLongValuePage();
    pageNumber_ = allocator_.Allocate();
    rows_ = 0;
    free_ = jet4::kDataInitialFree;
    return Status::Ok();
  }

  PageAllocator& allocator_;
  const PageWriter& write_;
  Bytes page_;
  std::uint32_t pageNumber_ = 0;
  std::size_t rows_ = 0;
  std::size_t free_ = 0;
};

TableWriter::TableWriter(const TableDefinition& definition,
                         std::vector<std::uint32_t> definitionPages, std::vector<bool> required,
                         std::uint32_t lastCounter, PageAllocator& allocator, PageWriter write)
    : definition_(definition),
      definitionPages_(std::move(definitionPages)),
      lastCounter_(lastCounter),
      allocator_(allocator),
      write_(std::move(write)),
      encoder_(definition, std::move(required)),
      longValues_(std::make_unique<LongValues>(allocator_, write_)),
      entries_(definition.realIndexes.size()) {
  for (const RealIndex& index : definition.realIndexes) {
    std::vector<std::size_t> positions;
    for (const IndexKeyColumn& k : index.columns) {
      for (std::size_t i = 0; i < definition.columns.size(); ++i) {
        if (definition.columns[i].number == k.columnNumber) positions.push_back(i);
      }
    }
    keyColumns_.push_back(std::move(positions));
  }
}

TableWriter::~TableWriter() = default;

Status TableWriter::StartDataPage() {
  page_ = EmptyDataPage(definitionPages_.front());
  pageNumber_ = allocator_.Allocate();
  pageRows_ = 0;
  pageFree_ = jet4::kDataInitialFree;
  dataPages_.push_back(pageNumber_);
  return Status::Ok();
}

Status TableWriter::FlushDataPage() {
  if (page_.empty()) return Status::Ok();
  Status written = write_(pageNumber_, page_);
  page_.clear();
  return written;
}

Status TableWriter::Add(const Row& row) {
  Result<Bytes> bytes = encoder_.Encode(row, *longValues_);
  if (!bytes.ok()) return bytes.status();
  if (page_.empty() || !Fits(pageRows_, pageFree_, bytes->size())) {
    ENGINE_RETURN_IF_ERROR(FlushDataPage());
    ENGINE_RETURN_IF_ERROR(StartDataPage());
  }
  const RowPointer pointer{pageNumber_, PlaceRow(page_, pageRows_, pageFree_, *bytes)};
  ++rowCount_;
  NoteCounter(row);
  std::vector<std::uint8_t> key;
  for (std::size_t i = 0; i < definition_.realIndexes.size(); ++i) {
    const RealIndex& index = definition_.realIndexes[i];
    key.clear();
    bool allNull = true;
    for (std::size_t k = 0; k < index.columns.size() && k < keyColumns_[i].size(); ++k) {
      const std::size_t column = keyColumns_[i][k];
      const bool isNull = row[column].IsNull() && !definition_.columns[column].IsBoolean();
      allNull = allNull && isNull;
      AppendIndexKey(definition_.columns[column], row[column], index.columns[k].ascending, key);
    }
    if (allNull && (index.flags & jet4::kIndexIgnoreNulls) != 0) continue;
    entries_[i].Add(key, allNull, pointer);
  }
  return Status::Ok();
}

// The definition's last COUNTER number is never below a number a row holds,
// so that Access never hands out a number twice.
void TableWriter::NoteCounter(const Row& row) {
  for (std::size_t i = 0; i < definition_.columns.size(); ++i) {
    if ((definition_.columns[i].flags & jet4::kColumnAutoLong) == 0 || row[i].IsNull()) continue;
    const std::int64_t v = row[i].AsInteger();
    if (v > 0 && static_cast<std::uint64_t>(v) > lastCounter_)
      lastCounter_ = static_cast<std::uint32_t>(v);
  }
}

Status TableWriter::CheckUnique(std::size_t realIndex) const {
  const IndexEntries& entries = entries_[realIndex];
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].allNull == 0 && entries.SameKeyAsPrevious(i)) {
      std::string name;
      for (const LogicalIndex& l : definition_.logicalIndexes)
        if (l.realIndex == realIndex && name.empty()) name = l.name;
      return Status::Constraint("The unique index '" + name + "' of table '" + definition_.name +
                                "' holds one key twice; the file is not written.");
    }
  }
  return Status::Ok();
}

Status TableWriter::Finish() {
  ENGINE_RETURN_IF_ERROR(FlushDataPage());
  ENGINE_RETURN_IF_ERROR(longValues_->Flush());
  TableState state;
  state.rowCount = rowCount_;
  state.lastCounter = lastCounter_;
  // The usage maps in the order the definition names them: owned pages,
  // pages with free space, each index's pages, each long-value column's two.
  std::vector<UsageMap> maps;
  maps.push_back(BuildUsageMap(dataPages_, allocator_));
  maps.push_back(BuildUsageMap({}, allocator_));
  ENGINE_RETURN_IF_ERROR(WriteIndexes(state, maps));
  for (const PhysicalColumn& c : definition_.columns) {
    if (!c.IsLongValue()) continue;
    maps.push_back(BuildUsageMap({}, allocator_));
    maps.push_back(BuildUsageMap({}, allocator_));
  }
  Result<std::vector<MapLocation>> locations = WriteUsageMaps(maps);
  if (!locations.ok()) return locations.status();
  std::size_t at = 0;
  state.ownedPages = (*locations)[at++];
  state.freeSpacePages = (*locations)[at++];
  for (TableState::IndexState& index : state.indexes) index.pages = (*locations)[at++];
  for (const PhysicalColumn& c : definition_.columns) {
    if (!c.IsLongValue()) continue;
    TableState::LongValueState lv;
    lv.ownedPages = (*locations)[at++];
    lv.freeSpacePages = (*locations)[at++];
    state.longValueColumns.push_back(lv);
  }
  return WriteDefinition(state);
}

Status TableWriter::WriteIndexes(TableState& state, std::vector<UsageMap>& maps) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].Sort();
    if ((definition_.realIndexes[i].flags & jet4::kIndexUnique) != 0) {
      ENGINE_RETURN_IF_ERROR(CheckUnique(i));
    }
    Result<WrittenIndex> tree =
        WriteIndexTree(entries_[i], definitionPages_.front(), allocator_, write_);
    if (!tree.ok()) return tree.status();
    std::uint32_t distinct = 0;
    for (std::size_t e = 0; e < entries_[i].size(); ++e)
      if (!entries_[i].SameKeyAsPrevious(e)) ++distinct;
    state.indexes.push_back({{}, tree->rootPage, distinct});
    maps.push_back(BuildUsageMap(tree->pages, allocator_));
    entries_[i] = IndexEntries();  // its memory is not needed any more
  }
  return Status::Ok();
}

// The map rows go on usage-map pages of the table's own, as many as needed.
Result<std::vector<MapLocation>> TableWriter::WriteUsageMaps(const std::vector<UsageMap>& maps) {
  std::vector<MapLocation> locations;
  const std::size_t perPage = jet4::kDataInitialFree / (jet4::kMapRowSize + 2);
  for (std::size_t first = 0; first < maps.size(); first += perPage) {
    const std::uint32_t page = allocator_.Allocate();
    std::vector<Bytes> rows;
    for (std::size_t i = first; i < maps.size() && i < first + perPage; ++i) {
      rows.push_back(maps[i].row);
      locations.push_back({page, static_cast<std::uint8_t>(i - first)});
      for (const UsageMapPage& p : maps[i].pages) ENGINE_RETURN_IF_ERROR(write_(p.number, p.bytes));
    }
    ENGINE_RETURN_IF_ERROR(write_(page, UsageMapDataPage(rows, 0)));
  }
  return locations;
}

Status TableWriter::WriteDefinition(const TableState& state) {
  const Bytes bytes = EncodeTableDefinition(definition_, state);
  if (DefinitionPageCount(bytes.size()) != definitionPages_.size()) {
    return Status::Internal("The definition of table '" + definition_.name +
                            "' does not fit the pages set aside for it.");
  }
  const std::vector<Bytes> pages = DefinitionPages(bytes, definitionPages_);
  for (std::size_t i = 0; i < pages.size(); ++i)
    ENGINE_RETURN_IF_ERROR(write_(definitionPages_[i], pages[i]));
  return Status::Ok();
}

}  // namespace engine::genuine::writer
