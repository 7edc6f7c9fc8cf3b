// CDaoRecordset: the records of a query on a CDaoDatabase, read forwards.
//
// Open runs the query; the recordset then stands on the first record, or at
// the end. Every failure throws a CDaoException. Destroying the recordset
// closes it. The database must outlive the recordset.
#pragma once

#include <memory>
#include <string>

#include "db/dao_database.h"
#include "db/dao_info.h"
#include "db/ole_variant.h"
#include "engine/cursor.h"

inline constexpr int AFX_DAO_USE_DEFAULT_TYPE = -1;

class CDaoRecordset {
 public:
  explicit CDaoRecordset(CDaoDatabase* database) : database_(database) {}
  virtual ~CDaoRecordset() = default;
  CDaoRecordset(const CDaoRecordset&) = delete;
  CDaoRecordset& operator=(const CDaoRecordset&) = delete;

  void Open(int openType, const std::string& sql, int options = 0);
  void Close();
  bool IsOpen() const { return cursor_ != nullptr; }

  short GetFieldCount() const;
  void GetFieldInfo(int index, CDaoFieldInfo& info, int level = AFX_DAO_PRIMARY_INFO) const;
  bool IsEOF() const {
    database_->BeforeEngineCall("CDaoRecordset::IsEOF");
    if (cursor_ == nullptr) FailNotOpen();
    return eof_;
  }
  COleVariant GetFieldValue(int index) const;
  // The engine value itself, without making a variant (for fast listings);
  // valid until MoveNext or Close. The same engine call as GetFieldValue,
  // and shown to a hook by that name.
  const engine::Value& GetEngineValue(int index) const {
    database_->BeforeEngineCall("CDaoRecordset::GetFieldValue");
    if (eof_ || index < 0 || index >= fieldCount_) FailNoFieldValue();
    return cursor_->FieldValue(index);
  }
  void MoveNext();

 private:
  const engine::Cursor& cursor() const;
  [[noreturn]] static void FailNotOpen();
  // Throws: the recordset is not open, at its end, or has no field `index`.
  [[noreturn]] void FailNoFieldValue() const;

  CDaoDatabase* database_;
  std::unique_ptr<engine::Cursor> cursor_;
  // The cursor's field count and end, kept as they change (Open, MoveNext,
  // Close), so that reading a value asks the cursor nothing else.
  int fieldCount_ = 0;
  bool eof_ = true;
};
