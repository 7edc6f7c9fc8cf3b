#include "db/dao_recordset.h"

#include "db/dao_exception.h"

void CDaoRecordset::Open(int, const std::string& sql, int) {
  cursor_.reset();
  database_->BeforeEngineCall("CDaoRecordset::Open", sql);
  auto opened = database_->engine().OpenQuery(sql);
  database_->PassNotices();
  ThrowIfError(opened.status());
  cursor_ = std::move(opened).value();
  fieldCount_ = cursor_->FieldCount();
  eof_ = cursor_->IsEof();
}

void CDaoRecordset::Close() {
  database_->BeforeEngineCall("CDaoRecordset::Close");
  cursor_.reset();
  fieldCount_ = 0;
  eof_ = true;
}

void CDaoRecordset::FailNotOpen() {
  throw CDaoException(engine::Status::Internal("The recordset is not open."));
}

const engine::Cursor& CDaoRecordset::cursor() const {
  if (cursor_ == nullptr) FailNotOpen();
  return *cursor_;
}

short CDaoRecordset::GetFieldCount() const {
  database_->BeforeEngineCall("CDaoRecordset::GetFieldCount");
  return static_cast<short>(cursor().FieldCount());
}

void CDaoRecordset::GetFieldInfo(int index, CDaoFieldInfo& info, int) const {
  database_->BeforeEngineCall("CDaoRecordset::GetFieldInfo");
  const engine::Cursor& c = cursor();
  if (index < 0 || index >= c.FieldCount()) {
    ThrowIfError(engine::Status::Internal("Field index out of range."));
  }
  info.m_strName = c.FieldName(index);
  info.m_nType = c.FieldType(index);
}

void CDaoRecordset::FailNoFieldValue() const {
  (void)cursor();
  throw CDaoException(engine::Status::Internal("No current record or field index out of range."));
}

COleVariant CDaoRecordset::GetFieldValue(int index) const {
  return COleVariant(GetEngineValue(index));
}

[[gnu::hot]] void CDaoRecordset::MoveNext() {
  database_->BeforeEngineCall("CDaoRecordset::MoveNext");
  if (cursor_ == nullptr) FailNotOpen();
  const engine::Status moved = cursor_->MoveNext();
  eof_ = cursor_->IsEof();
  ThrowIfError(moved);
}
