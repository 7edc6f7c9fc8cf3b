// ScriptInterpreter: the one object that runs a script against a database.
//
// main makes one, registers the command line's macros with DefineMacro and
// calls Run once. Run opens (or creates) the database, reads the script line
// by line, expands macros, cuts the text into statements, tokenises each one
// and dispatches it to its handler. Every handler is an operation of this
// object without arguments that returns 0 on success and -1 on failure, after
// reporting through `sink` with `lineNumber`. The handlers live in
// src/statements, one source file each; the schema lookups in src/db.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/message_sink.h"
#include "db/dao_database.h"
#include "lex/lexer.h"
#include "script/commit_mode.h"
#include "script/macro_table.h"
#include "statements/checked_head.h"

class StatementBuffer;

class ScriptInterpreter {
 public:
  ScriptInterpreter();
  virtual ~ScriptInterpreter();
  ScriptInterpreter(const ScriptInterpreter&) = delete;
  ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

  // Runs the whole script; answers the number of failed statements, or -1
  // when the database or the script cannot be opened (or the script cannot
  // be read to its end). Every statement that fails counts once: a handler
  // that answers nonzero, "Too long command", an unexpected exception, and
  // at the end of the script an unfinished statement or an open comment.
  // Under commitMode allOrNothing or checkOnly, a run's transaction that
  // cannot be committed counts once too. The script file "-"
  // (kStandardInputName) is standard input.
  int Run(const std::string& databaseFile, const std::string& scriptFile, MessageSink sink,
          bool create, bool verbose, bool echo);

  // 0 when the database is open, 1 after a failure (already reported).
  // Under checkOnly, create leaves an existing file where it is and makes
  // the new database as a draft, after the same checks and messages; so
  // does createGenuine, whose new file replaces the old one when the run
  // ends.
  int OpenDatabase(const std::string& path, bool create);
  // After a schema change: the database as reopening it would leave it,
  // while the connection stays open (which also keeps the run's
  // transaction). 0, or 1 after a failure (already reported).
  int ReopenDatabase();

  void DefineMacro(const std::string& name, const std::string& value);
  // Replaces every %NAME% in `line` by the macro's value, macros taken in
  // the order of their names; the line keeps every character.
  void ExpandMacros(std::string& line) const;

  // Routes the statement in the lexer to its handler.
  int ExecuteStatement();
  // Under -j (fullJetSql): hands statementText to the engine, whose own Jet
  // SQL parser judges it, lists it when it is a query, and confirms what it
  // did in the handlers' words (src/statements/jet_statement.cpp).
  int RunJetStatement();

  // Statement handlers.
  int CreateTable();
  int CreateIndex();
  int CreateView();
  int DropObject();
  int InsertInto();
  int DeleteFrom();
  int UpdateTable();
  int SelectRows();

  // Schema lookups: never fail, never print.
  bool TableExists(const char* name);
  bool RelationExists(const char* name);
  bool QueryExists(const char* name);
  bool IndexExists(const char* name);

  // State the handlers use.
  Lexer lexer;
  std::string databasePath;
  CDaoDatabase database;
  MacroTable macros;
  int lineNumber = 0;
  const char* statementText = "";
  bool verbose = false;
  MessageSink sink;
  // Called after every statement and at the end of the run, so that the
  // messages sent so far are out before the next statement runs; may be
  // empty.
  std::function<void()> flushOutput;
  // Statements completed so far in this run, failed ones included.
  long statementCount = 0;
  // Set before Run: when the run's changes reach the file (-n, -t), and
  // whether listings are RFC 4180 CSV (-q).
  CommitMode commitMode = CommitMode::eachStatement;
  bool csvListing = false;
  // -g: with create, the new database is a genuine Jet 4 file, written
  // whole when the run ends (the file at the path is kept until then).
  bool createGenuine = false;
  // Set before Run: full Jet SQL (-j). The statement buffer knows Jet's
  // literals and every statement goes to RunJetStatement.
  bool fullJetSql = false;
  // After Run: what became of the run's transaction.
  RunOutcome runOutcome = RunOutcome::none;
  // The head of the last INSERT INTO that passed InsertInto's checks, and
  // the context of the engine's failures for its table.
  CheckedHead checkedInsertHead;
  std::string insertFailure;

 private:
  // The runner's steps (src/script/script_runner.cpp). Each answers the
  // number of failed statements it adds: 0 or 1.
  // Feeds every character of a line, running each statement it completes.
  int FeedLine(StatementBuffer& buffer, std::string_view line);
  int FeedCharacter(StatementBuffer& buffer, char ch);
  int ExecuteCompletedStatement(const StatementBuffer& buffer);
  int ReportUnfinishedStatement(StatementBuffer& buffer);
  // Under -j: the script line on which the string or name that the buffer
  // is inside began (0 outside one), for the message when the script ends
  // inside it.
  int literalLine = 0;
  // Begins the run's transaction under allOrNothing and checkOnly; false
  // after reporting why it could not begin.
  bool BeginRunTransaction();
  // Commits or rolls back the run's transaction and sets runOutcome; answers
  // `errors` plus one when the commit failed (reported).
  int EndRunTransaction(int errors);
  // Writes a genuine database back when the run changed it (not under
  // checkOnly, and under allOrNothing only after the commit); answers
  // `errors` plus one when that failed (reported), and then no change of
  // the run is kept.
  int SaveDatabase(int errors);
  // Sends through `sink` when there is one.
  void Send(int line, const std::string& text, MessageKind kind) const;
  void FlushOutput() const;

  // The handlers' own helpers (src/statements/handler_support.cpp and
  // src/statements/table_constraints.cpp).

  // Copies the token under the cursor into `current` and moves the cursor on
  // ("taking" a token). Past the end `current` becomes a nilT token.
  void TakeToken(Token& current);
  // Copies the token under the cursor into `current`; the cursor stays
  // ("looking at" the next token).
  void LookAtToken(Token& current) const;
  // True when `current` ends the statement: nilT or endfileT.
  static bool EndsStatement(const Token& current);

  // Sends `text` with the current line number as `kind`.
  void Report(const std::string& text, MessageKind kind) const;
  // Sends `text` as a msgLineError and answers -1, the failure result.
  int FailStatement(const std::string& text) const;
  // Sends `text` as msgInfo when verbose is set.
  void Confirm(const std::string& text) const;

  // Runs `engineCall` under the handlers' guard. A CDaoException is reported
  // by its description, any other exception by `otherFailure`, both as
  // msgLineError; answers false then.
  bool RunGuarded(const std::function<void()>& engineCall, const std::string& otherFailure) const;
  // Executes statementText under the guard; answers the records affected, or
  // -1 after a reported failure.
  std::int64_t ExecuteStatementText(const std::string& otherFailure);

  // INSERT INTO's checks of the head of the statement, up to the token
  // after its field list: 0 when it passed (and is remembered in
  // checkedInsertHead), or -1 after reporting why not.
  int CheckInsertHead();

  // CREATE TABLE's constraint readers. Each works on the handler's current
  // token, reports its own msgLineError and answers 0, or -1 on failure.
  // After a column's data type (and length), with the next token taken;
  // leaves the first token after the column definition as `current`.
  int ReadColumnConstraints(Token& current, const std::string& fieldName);
  // After the keyword CONSTRAINT where a column definition would begin; on
  // success the right parenthesis that closes the column list has been taken.
  int ReadTableConstraint(Token& current);
  // After the '(' of a constraint's field list; on success `current` is the
  // list's ')'.
  int ReadFieldNames(Token& current);
};
