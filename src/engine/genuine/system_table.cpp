#include "engine/genuine/system_table.h"

#include <strings.h>

namespace engine::genuine {

Result<SystemTable> SystemTable::Read(GenuineFile& file, std::uint32_t page,
                                      const std::string& name,
                                      const std::vector<std::string>& fields) {
  auto reader = TableReader::Open(file, page, name, {});
  if (!reader.ok()) return reader.status();
  reader.value()->ReadOnly(fields);
  SystemTable table;
  for (const auto& column : reader.value()->columns()) table.fields_.push_back(column.name);
  ENGINE_RETURN_IF_ERROR(reader.value()->ForEachRow([&table](const Row& row) {
    table.rows_.push_back(row);
    return Status::Ok();
  }));
  return table;
}

std::optional<std::size_t> SystemTable::Field(const std::string& name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].size() == name.size() && strcasecmp(fields_[i].c_str(), name.c_str()) == 0) {
      return i;
    }
  }
  return std::nullopt;
}

std::string SystemTable::Text(const Row& row, const std::string& field) const {
  const auto at = Field(field);
  if (!at || *at >= row.size() || !IsTextType(row[*at].type())) return {};
  return row[*at].AsText();
}

std::int64_t SystemTable::Integer(const Row& row, const std::string& field) const {
  const auto at = Field(field);
  if (!at || *at >= row.size() || !IsIntegerType(row[*at].type())) return 0;
  return row[*at].AsInteger();
}

Value::Bytes SystemTable::Bytes(const Row& row, const std::string& field) const {
  const auto at = Field(field);
  if (!at || *at >= row.size()) return {};
  const JetType type = row[*at].type();
  if (!IsBinaryType(type) && type != JetType::jetGuid) return {};
  return row[*at].AsBytes();
}

}  // namespace engine::genuine
