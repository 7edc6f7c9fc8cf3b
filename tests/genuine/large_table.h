// The large table that the Jet 4 writer's tests and its benchmark write:
// "Big", with a COUNTER primary key Id, an indexed TEXT(50) Name and a DOUBLE
// Amount. Record i (from 1) is made from i alone, so that a program can make
// each record as it writes it (LargeTableRows) and another can write the same
// values in a text of its own (the benchmark's table for the checker's
// `create`). Header-only, so that the benchmark, which is built without the
// tests, shares it. Test-only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/genuine/genuine_schema.h"

namespace kelvra_test {

inline std::string LargeTableName(long i, long records) {
  return "Customer " + std::to_string(i * 7919 % records) + " of Zoë";
}

inline double LargeTableAmount(long i) { return static_cast<double>(i) * 0.25; }

inline engine::genuine::Row LargeTableRecord(long i, long records) {
  using engine::Value;
  return {Value::Long(static_cast<std::int32_t>(i)), Value::Text(LargeTableName(i, records)),
          Value::Double(LargeTableAmount(i))};
}

// The table's definition for `records` records.
inline engine::genuine::Table LargeTable(long records) {
  using namespace engine::genuine;
  Table t;
  t.name = "Big";
  Column id, name, amount;
  id.name = "Id";
  id.type = engine::JetType::jetLong;
  id.counter = true;
  name.name = "Name";
  name.type = engine::JetType::jetText;
  name.size = 50;
  name.compressedUnicode = true;
  amount.name = "Amount";
  amount.type = engine::JetType::jetDouble;
  t.columns = {id, name, amount};
  Index primaryKey, byName;
  primaryKey.name = "PrimaryKey";
  primaryKey.primary = primaryKey.unique = primaryKey.required = true;
  primaryKey.columns = {{"Id", false}};
  byName.name = "Name";
  byName.columns = {{"Name", false}};
  t.indexes = {primaryKey, byName};
  t.nextCounter = records + 1;
  return t;
}

// The table's records, each made as the writer takes it.
class LargeTableRows : public engine::genuine::RowSource {
 public:
  explicit LargeTableRows(long records) : records_(records) {}
  engine::Status ForEachRow(const engine::genuine::Table&,
                            const engine::genuine::RowSink& sink) override {
    for (long i = 1; i <= records_; ++i) {
      engine::Status status = sink(LargeTableRecord(i, records_));
      if (!status.ok()) return status;
    }
    return engine::Status::Ok();
  }

 private:
  long records_;
};

}  // namespace kelvra_test
