// CDaoException: how the engine interface reports an engine error.
//
// Thrown by value and caught by const reference. `m_pErrorInfo` always points
// to the error information; its `m_strDescription` is the engine's
// description, which the handlers print as it stands.
#pragma once

#include <memory>
#include <string>

#include "engine/status.h"

struct CDaoErrorInfo {
  long m_lErrorCode = 0;
  std::string m_strSource = "Kelvra engine";
  std::string m_strDescription;
};

class CDaoException {
 public:
  explicit CDaoException(const engine::Status& status);
  // The engine's status code, for callers that tell errors apart.
  engine::StatusCode code() const { return code_; }

  std::shared_ptr<CDaoErrorInfo> m_pErrorInfo;

 private:
  engine::StatusCode code_;
};

// Throws a CDaoException when `status` is not ok.
void ThrowIfError(const engine::Status& status);
