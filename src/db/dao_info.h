// The information records that the engine interface fills: a field of a
// recordset (CDaoFieldInfo) and a relation (CDaoRelationInfo).
#pragma once

#include <string>
#include <vector>

#include "engine/values/jet_type.h"

// Level of information asked for (only the primary level is kept).
inline constexpr int AFX_DAO_PRIMARY_INFO = 1;

struct CDaoFieldInfo {
  std::string m_strName;
  engine::JetType m_nType = engine::JetType::jetNull;
};

struct CDaoRelationInfo {
  std::string m_strName;
  std::string m_strTable;         // the referenced (primary) table
  std::string m_strForeignTable;  // the referencing table
  std::vector<std::string> m_fields;
  std::vector<std::string> m_foreignFields;
};
