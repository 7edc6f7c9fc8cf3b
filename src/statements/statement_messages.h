// Every message text of the statement handlers, in one place, so that the
// handlers and their tests share one wording.
//
// Texts without arguments are constants; texts with arguments are small
// functions that build the finished text. The wording (spelling slips such as
// "does not exists" and "contraint" included) is part of the program's output
// that scripts and their users read, and stays as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace statement_messages {

// Concatenates the parts of a message.
template <typename... Parts>
std::string Join(const Parts&... parts) {
  std::string text;
  text.reserve((std::string_view(parts).size() + ...));
  (text.append(std::string_view(parts)), ...);
  return text;
}

// Shared by several handlers.
inline constexpr char invalidTableName[] = "Invalid table name";
inline constexpr char invalidIndexName[] = "Invalid index name";
inline constexpr char fieldNameMissing[] = "Field name missing";
inline constexpr char fieldListCommaMissing[] =
    "Comma or right parenthesis missing in the field list of constraint";
inline constexpr char semicolonMissingCreateTable[] =
    "Semicolon missing behind the statement CREATE TABLE";
inline constexpr char semicolonMissingDeleteFrom[] =
    "Semicolon missing behind the statement DELETE FROM";
inline std::string TableDoesNotExist(std::string_view table) {
  return Join("Table ", table, " does not exists");
}

// CREATE TABLE: columns.
inline std::string InvalidTableNameDash(std::string_view token) {
  return Join("Invalid table name - ", token);
}
inline std::string TableAlreadyExists(std::string_view table) {
  return Join("Table ", table, " already exists");
}
inline std::string LeftParenthesisMissingAfterTable(std::string_view table) {
  return Join("Left parenthesis missing after name for table ", table);
}
inline constexpr char fieldNameOrConstraintMissing[] = "Field name or CONSTRAINT missing";
inline std::string FieldTypeMissing(std::string_view field) {
  return Join("Field type missing for field ", field);
}
inline std::string FieldLengthMissing(std::string_view field) {
  return Join("Field length missing for field ", field);
}
inline std::string RightParenthesisMissingAfterLength(std::string_view field) {
  return Join("Right parenthesis missing after length of field ", field);
}
inline std::string CommaMissingAfterField(std::string_view field) {
  return Join("Comma or right parenthesis missing after field ", field, " definition");
}
inline std::string ErrorCreatingTable(std::string_view table) {
  return Join("Error creating table ", table);
}
inline std::string TableCreated(std::string_view table) {
  return Join("Table ", table, " created");
}

// CREATE TABLE: column constraints.
inline std::string SolitaryNot(std::string_view field) {
  return Join("Solitary NOT after field ", field, " definition");
}
inline std::string ColumnConstraintNameMissing(std::string_view field) {
  return Join("Missing contraint name for field ", field);
}
inline std::string ColumnConstraintTypeMissing(std::string_view field) {
  return Join("Missing contraint type for field ", field);
}
inline std::string ColumnNullMissing(std::string_view field) {
  return Join("Missing NULL after NOT in constraint of field ", field);
}
inline std::string ColumnKeyMissing(std::string_view field) {
  return Join("Missing KEY after PRIMARY in constraint of field ", field);
}
inline std::string ColumnReferencedTableMissing(std::string_view field) {
  return Join("Missing name of referenced table in constraint of field ", field);
}
inline std::string ColumnReferencedTableUnknown(std::string_view table, std::string_view field) {
  return Join("Table ", table, " referenced in constraint of field ", field, " does not exist");
}
inline std::string ColumnForeignFieldMissing(std::string_view field) {
  return Join("Missing foreign field in constraint of field ", field);
}
inline std::string ColumnForeignFieldNotClosed(std::string_view field) {
  return Join("Missing right parenthesis after foreign field in constraint of field ", field);
}

// CREATE TABLE: the table constraint.
inline constexpr char constraintNameMissing[] = "Constraint name missing";
inline constexpr char constraintTypeMissing[] = "Missing contraint type";
inline constexpr char foreignKeyMissing[] = "KEY missing in constraint FOREIGN KEY";
inline constexpr char primaryKeyMissing[] = "KEY missing in constraint PRIMARY KEY";
inline constexpr char notNullMissing[] = "NULL missing in constraint NOT NULL";
inline constexpr char constraintFieldListMissing[] = "Field list missing in constraint";
inline constexpr char constraintFieldNameMissing[] = "Field name missing in constraint";
inline constexpr char referencesMissing[] = "Missing REFERENCES in FOREIGN KEY INDEX constraint";
inline constexpr char referencedTableMissing[] = "Missing name of referenced table in constraint";
inline std::string ReferencedTableUnknown(std::string_view table) {
  return Join("Table ", table, " referenced in constraint does not exist");
}
inline constexpr char rightParenthesisMissing[] = "Right parenthesis missing";

// CREATE INDEX.
inline std::string IndexAlreadyExists(std::string_view index) {
  return Join("Index ", index, " already exists");
}
inline constexpr char onMissingAfterIndex[] = "ON missing after index name";
inline std::string IndexTableNameMissing(std::string_view index) {
  return Join("Missing name of table in index ", index);
}
inline std::string IndexTableUnknown(std::string_view table, std::string_view index) {
  return Join("Table ", table, " in index ", index, " does not exist");
}
inline constexpr char leftParenthesisMissingAfterTable[] =
    "Left parenthesis missing after table name";
inline std::string IndexFieldListError(std::string_view index, std::string_view field) {
  return Join("Error in field list of index ", index, " behind field ", field);
}
inline std::string WithNullMissing(std::string_view index) {
  return Join("*** Incomplete WITH clause in index ", index);
}
inline std::string WithOptionMissing(std::string_view index) {
  return Join("Incomplete WITH clause in index ", index);
}
inline std::string ErrorCreatingIndex(std::string_view index) {
  return Join("Error creating index ", index);
}
inline std::string IndexCreated(std::string_view index) {
  return Join("Index ", index, " created");
}

// DROP.
inline constexpr char dropWhatMissing[] = "Missing TABLE,INDEX or VIEW in DROP statement";
inline std::string DroppedTableMissing(std::string_view table) {
  return Join("Dropped table ", table, " does not exists");
}
inline std::string TableDropped(std::string_view table) {
  return Join("Table ", table, " dropped");
}
inline std::string DroppedIndexMissing(std::string_view index) {
  return Join("Dropped index ", index, " does not exists");
}
inline constexpr char dropIndexOnMissing[] = "Missing ON in DROP INDEX statement";
inline std::string IndexDropped(std::string_view index, std::string_view table) {
  return Join("Index ", index, " on table ", table, " dropped");
}
inline constexpr char invalidViewName[] = "Invalid view name";
inline std::string DroppedViewMissing(std::string_view view) {
  return Join("Dropped view ", view, " does not exists");
}
// Ends with two line ends of its own: three empty lines follow on the console.
inline std::string ViewDropped(std::string_view view) {
  return Join("View ", view, " dropped\n\n");
}
inline constexpr char errorDroppingTableOrIndex[] = "Error dropping table or index";
inline std::string ErrorDroppingView(std::string_view view) {
  return Join("Error dropping view ", view);
}

// CREATE VIEW.
inline std::string InvalidViewNameDash(std::string_view token) {
  return Join("Invalid view name - ", token);
}
inline std::string ViewAlreadyExists(std::string_view view) {
  return Join("View ", view, " already exists");
}
inline std::string ViewAsMissing(std::string_view view) {
  return Join("Missing AS in CREATE VIEW for view ", view);
}
inline std::string ErrorCreatingView(std::string_view view) {
  return Join("Error creating view ", view);
}
inline std::string ViewCreated(std::string_view view) { return Join("View ", view, " created"); }

// INSERT INTO.
inline constexpr char intoMissing[] = "Missing INTO in INSERT INTO statement";
inline constexpr char insertTableNameMissing[] = "Table name missing in INSERT INTO statement";
inline std::string ErrorInsertingInto(std::string_view table) {
  return Join("Error inserting into ", table);
}
inline std::string RecordsInserted(std::int64_t count, std::string_view table) {
  return Join(std::to_string(count), " record(s) inserted into table ", table);
}

// DELETE FROM.
inline constexpr char dotAsteriskMissing[] = "Missing .* by table name";
inline constexpr char fromMissing[] = "Missing FROM";
inline std::string ErrorDeletingFrom(std::string_view table) {
  return Join("Error deleting data from ", table);
}
// Ends with a line end of its own: two empty lines follow on the console.
inline std::string RecordsDeleted(std::int64_t count, std::string_view table) {
  return Join(std::to_string(count), " record(s) deleted from table ", table, "\n");
}

// UPDATE.
inline constexpr char setMissing[] = "Missing SET in UPDATE statement";
inline std::string EqualsMissing(std::string_view field) {
  return Join("= missing for field ", field);
}
inline std::string ValueMissing(std::string_view field) {
  return Join("Value missing for field ", field);
}
inline constexpr char commaMissing[] = "Comma missing";
inline std::string ErrorUpdatingTable(std::string_view table) {
  return Join("Error updating table ", table);
}
inline std::string RecordsUpdated(std::int64_t count, std::string_view table) {
  return Join(std::to_string(count), " record(s) updated in table ", table);
}

// SELECT.
inline constexpr char errorExecutingSelect[] = "Error executing SELECT command";

// The statements that only the full Jet SQL mode (-j) runs.
inline std::string TableAltered(std::string_view table) {
  return Join("Table ", table, " altered");
}
inline std::string ErrorAlteringTable(std::string_view table) {
  return Join("Error altering table ", table);
}
inline std::string ProcedureCreated(std::string_view procedure) {
  return Join("Procedure ", procedure, " created");
}
inline std::string ErrorCreatingProcedure(std::string_view procedure) {
  return Join("Error creating procedure ", procedure);
}
inline std::string ProcedureDropped(std::string_view procedure) {
  return Join("Procedure ", procedure, " dropped");
}
inline std::string ErrorDroppingProcedure(std::string_view procedure) {
  return Join("Error dropping procedure ", procedure);
}
inline constexpr char errorExecutingStatement[] = "Error executing the statement";

}  // namespace statement_messages
