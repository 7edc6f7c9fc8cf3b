// SELECT: opens a recordset on the unchanged statement text and lists the
// result: a header of the field names, a line of as many dashes as the header
// has characters, one line of comma-separated values per record, and an empty
// line. The statement's tokens are not read.
//
// With -q (csvListing) the listing is RFC 4180 CSV: the same header and
// values, separated by bare commas and quoted where they need it, and no
// line of dashes.
//
// The listing streams: one line buffer is reused for every record, each value
// is written into it straight from the recordset's current record, and each
// line goes to the sink (msgResult, line 0) before the next record is read.
// The functions that run for every record or value on that path (here, in
// the recordset, the cursor, the value formats and the sink) are marked
// [[gnu::hot]], which keeps them together in the program: spread out, they
// evict one another from the instruction cache at every record.
#include <string>

#include "db/dao_recordset.h"
#include "engine/values/utf8_text.h"
#include "script/script_interpreter.h"
#include "statements/listing_line.h"
#include "statements/statement_messages.h"

namespace msg = statement_messages;

int ScriptInterpreter::SelectRows() {
  const auto list = [this] {
    CDaoRecordset recordset(&database);
    recordset.Open(AFX_DAO_USE_DEFAULT_TYPE, statementText, 0);
    const int fieldCount = recordset.GetFieldCount();

    ListingLine line(csvListing);
    CDaoFieldInfo info;
    for (int i = 0; i < fieldCount; ++i) {
      recordset.GetFieldInfo(i, info, AFX_DAO_PRIMARY_INFO);
      line.AddName(info.m_strName);
    }
    sink(0, line.Text(), msgResult);
    if (!csvListing) {
      // Characters, not bytes: a UTF-8 field name counts one per code point.
      const std::string dashes(engine::CharacterCount(line.View()), '-');
      sink(0, dashes.c_str(), msgResult);
    }

    while (!recordset.IsEOF()) {
      line.Clear();
      for (int j = 0; j < fieldCount; ++j) line.AddValue(recordset.GetEngineValue(j));
      line.ShowNulBytes();
      sink(0, line.Text(), msgResult);
      recordset.MoveNext();
    }
    recordset.Close();
    sink(0, "", msgResult);
  };
  return RunGuarded(list, msg::errorExecutingSelect) ? 0 : -1;
}
