// CDaoQueryDef: a stored query of a CDaoDatabase. Create names it and gives
// its SQL, Append stores it (the engine checks the SQL then), Open returns only
// if a stored query of that name exists.
#pragma once

#include <string>

#include "db/dao_database.h"

class CDaoQueryDef {
 public:
  explicit CDaoQueryDef(CDaoDatabase* database) : database_(database) {}
  virtual ~CDaoQueryDef() = default;
  void Create(const std::string& name, const std::string& sql);
  void Append();
  void Open(const std::string& name);
  const std::string& GetName() const { return name_; }
  const std::string& GetSQL() const { return sql_; }

 private:
  CDaoDatabase* database_;
  std::string name_;
  std::string sql_;
};
