// CDaoTableDef and CDaoQueryDef: a table definition and a stored query
// definition of a CDaoDatabase. Open returns only if the object exists.
#pragma once

#include <string>

#include "db/dao_database.h"

class CDaoTableDef {
 public:
  explicit CDaoTableDef(CDaoDatabase* database) : database_(database) {}
  virtual ~CDaoTableDef() = default;
  void Open(const std::string& name);
  const std::string& GetName() const { return name_; }

 private:
  CDaoDatabase* database_;
  std::string name_;
};
