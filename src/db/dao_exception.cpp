#include "db/dao_exception.h"

CDaoException::CDaoException(const engine::Status& status)
    : m_pErrorInfo(std::make_shared<CDaoErrorInfo>()), code_(status.code()) {
  m_pErrorInfo->m_lErrorCode = static_cast<long>(status.code());
  m_pErrorInfo->m_strDescription = status.description();
}

void ThrowIfError(const engine::Status& status) {
  if (!status.ok()) throw CDaoException(status);
}
