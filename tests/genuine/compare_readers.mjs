// Compares what our genuine-file reader gives for one file with what two
// independent readers give: the checker's `dump` (tools/jackcess of the shared
// test data) and the npm package mdb-reader. Every user table's rows must be
// equal cell by cell (rows in any order), and the columns, indexes and
// relations equal to the checker's. Columns our reader lists as not read are
// left out of the comparison; so is a table that an independent reader cannot
// read, with a note. Differences that are faults of an independent reader are
// listed in KNOWN_READER_FAULTS, each with its reason.
//
// usage: node compare_readers.mjs --ours GENUINE_DUMP --test-data TEST_DATA_FILE --file NAME
//          --jetcheck NAME [--mdb-reader NODE_MODULES] [--charset NAME]
// The file and the checker are named as test_data_file takes them: relative
// to the source tree, ../shared/... in the shared test data.
// Exit status: 0 equal, 1 a difference (listed), 77 the file is not there
// (skipped, saying why).
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { dumpValue, extendedDateText, openWithMdbReader } from "./mdb_reader_dump.mjs";

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];

// Where a test file lies: { path }, or { missing } with the reason when it is
// a file of the shared test data that is not there.
function testFile(name) {
  try {
    return { path: execFileSync(args["test-data"], [name], { encoding: "utf8" }).trimEnd() };
  } catch (error) {
    if (error.status === 77) return { missing: error.stdout.trimEnd().replace(/^skipped: /, "") };
    throw error;
  }
}

const file = testFile(args.file);
if (file.missing) {
  console.log(`skipped: ${file.missing}`);
  process.exit(77);
}

// Cells an independent reader gets wrong, by reader: a test of the cell and why.
const UNDEFINED_IN_CODE_PAGE = {
  why: "it turns the bytes that the code page leaves undefined into U+FFFD, where our reader keeps " +
    "them as the C1 control characters Windows maps them to",
  test: (type, ours, theirs) => theirs.includes("\uFFFD") && !ours.includes("\uFFFD"),
};
const KNOWN_READER_FAULTS = {
  "mdb-reader": [
    {
      why: "it decodes a date before 12/30/1899 that has a time of day as a linear number",
      test: (type, ours) => type === "SHORT_DATE_TIME" && ours < "1899-12-30" && !ours.endsWith(" 00:00:00"),
    },
    UNDEFINED_IN_CODE_PAGE,
  ],
  checker: [UNDEFINED_IN_CODE_PAGE],
};

const failures = [];
const notes = [];

function run(command, commandArgs, env) {
  try {
    return execFileSync(command, commandArgs, {
      encoding: "utf8", maxBuffer: 1 << 30, env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "pipe"],
    });
  } catch (error) {
    return error.stdout ?? "";
  }
}

function parseDump(text) {
  const dump = { tables: new Map(), relations: [], errors: [], properties: new Set() };
  let table = null;
  for (const line of text.split("\n")) {
    const f = line.split("\t");
    switch (f[0]) {
      case "TABLE":
        table = { columns: [], notRead: new Set(), rows: [], indexes: [] };
        dump.tables.set(f[1], table);
        break;
      case "COLUMN": table.columns.push({ name: f[2], type: f[3], attrs: f[4] }); break;
      case "NOTREAD": table.notRead.add(f[1]); break;
      case "ROW": table.rows.push(f.slice(1)); break;
      case "INDEX": table.indexes.push(f.slice(2)); break;
      case "RELATIONSHIP": dump.relations.push(f.slice(1)); break;
      case "PROP":
        // A column's Required (when set) and DefaultValue, without the property's data type.
        if ((f[2] === "Required" && f[4] === "true") || f[2] === "DefaultValue") dump.properties.add([f[1], f[2], f[4]].join("\t"));
        break;
      case "ERROR": dump.errors.push(f.slice(1).join(" ")); break;
    }
  }
  return dump;
}

function attributes(attrs, type) {
  const kept = attrs.split(" ").filter((a) => /^(len|precision|scale)=|^(auto|compressed|calculated)$/.test(a));
  // The checker marks a GUID autonumber `auto`; the engine has no such kind.
  return kept.filter((a) => !(a === "auto" && type === "GUID")).join(" ") || "-";
}

// Our reader gives a large number as DECIMAL(19, 0) and an extended date as
// DATETIME.
function sameType(ours, theirs) {
  return ours.type === theirs.type ||
    (ours.type === "NUMERIC" && theirs.type === "BIG_INT" && ours.attrs === "precision=19 scale=0") ||
    (ours.type === "SHORT_DATE_TIME" && theirs.type === "EXT_DATE_TIME");
}

// Equal texts; for FLOAT, texts of the same single-precision value (the
// checker does not always print the shortest one).
function sameCell(type, ours, theirs) {
  if (ours === theirs) return true;
  return type === "FLOAT" && ours !== "\\N" && theirs !== "\\N" &&
    Math.fround(Number(ours)) === Math.fround(Number(theirs));
}

function compareRows(reader, name, table, theirRows, typeOf) {
  const keep = table.columns.map((c) => !table.notRead.has(c.name));
  const faults = KNOWN_READER_FAULTS[reader] ?? [];
  const key = (row) => row.filter((_, i) => keep[i]);
  const ours = table.rows.map(key).sort().map((r) => r);
  const theirs = theirRows.map(key).sort();
  if (ours.length !== theirs.length) {
    failures.push(`${reader}: table ${name}: ${theirs.length} rows against our ${ours.length}`);
    return;
  }
  const columns = table.columns.filter((_, i) => keep[i]);
  let shown = 0;
  for (let r = 0; r < ours.length; ++r) {
    for (let c = 0; c < columns.length; ++c) {
      if (sameCell(typeOf(columns[c]), ours[r][c], theirs[r][c])) continue;
      const fault = faults.find((f) => f.test(typeOf(columns[c]), ours[r][c], theirs[r][c]));
      if (fault) { notes.push(`${reader}: ${name}.${columns[c].name}: ${fault.why}`); continue; }
      if (shown++ < 5) {
        failures.push(`${reader}: table ${name} column ${columns[c].name}: ours ${JSON.stringify(ours[r][c])}, theirs ${JSON.stringify(theirs[r][c])}`);
      }
    }
  }
}

function compareWithChecker(ours, checker) {
  for (const e of checker.errors) notes.push(`checker: ${e}`);
  const names = [...ours.tables.keys()].sort().join(", ");
  const theirNames = [...checker.tables.keys()].sort().join(", ");
  if (names !== theirNames) failures.push(`checker: tables [${theirNames}] against our [${names}]`);
  for (const [name, table] of ours.tables) {
    const theirs = checker.tables.get(name);
    if (!theirs) continue;
    table.columns.forEach((c, i) => {
      const t = theirs.columns[i];
      if (!t || t.name !== c.name) { failures.push(`checker: ${name}: column ${i + 1} is ${t?.name} against our ${c.name}`); return; }
      if (table.notRead.has(c.name)) return;
      if (!sameType(c, t)) failures.push(`checker: ${name}.${c.name}: type ${t.type} against our ${c.type}`);
      else if (t.type !== "BIG_INT" && attributes(t.attrs, t.type) !== attributes(c.attrs, c.type)) {
        failures.push(`checker: ${name}.${c.name}: ${t.attrs} against our ${c.attrs}`);
      }
    });
    const extended = theirs.columns.map((c) => c.type === "EXT_DATE_TIME");
    const theirRows = theirs.rows.map((row) => row.map((v, i) => (extended[i] && v !== "\\N" ? extendedDateText(v) : v)));
    compareRows("checker", name, table, theirRows, (c) => c.type);
    const plain = (index) => [index[0], index[1].split(",").filter((f) => !f.startsWith("foreignkey")).join(",") || "-", ...index.slice(2)].join("\t");
    const theirIndexes = new Set(theirs.indexes.map(plain));
    const ourIndexes = new Set(table.indexes.map(plain));
    for (const index of ourIndexes) if (!theirIndexes.has(index)) failures.push(`checker: ${name}: our index ${index} is not the checker's`);
    for (const index of theirs.indexes) {
      if (!index[1].includes("foreignkey") && !ourIndexes.has(plain(index))) failures.push(`checker: ${name}: index ${plain(index)} is missing`);
    }
  }
  const relation = (r) => [r[0], r[1], r[2], r[3].split(",").filter((f) => /^(enforced|cascadeUpdates|cascadeDeletes|cascadeNull)$/.test(f)).join(",") || "-", ...r.slice(4)].join("\t");
  const ourRelations = ours.relations.map(relation).sort().join("\n");
  const theirRelations = checker.relations.map(relation).filter((r) => {
    const [, from, to] = r.split("\t");
    return ours.tables.has(from) && ours.tables.has(to);
  }).sort().join("\n");
  if (ourRelations !== theirRelations) failures.push(`checker: relations\n${theirRelations}\nagainst ours\n${ourRelations}`);
  const column = (p) => p.split("\t")[0];
  const theirProperties = [...checker.properties].filter((p) => ours.tables.has(column(p).split(".")[0]));
  for (const p of theirProperties) if (!ours.properties.has(p)) failures.push(`checker: property ${p} is missing`);
  for (const p of ours.properties) if (!checker.properties.has(p)) failures.push(`checker: our property ${p} is not the checker's`);
}

async function compareWithMdbReader(ours, modules) {
  let database;
  try {
    database = await openWithMdbReader(modules, file.path);
  } catch (error) {
    notes.push(`mdb-reader cannot open the file: ${error.message}`);
    return;
  }
  for (const [name, table] of ours.tables) {
    // mdb-reader gives the stored bytes of a calculated field, not its value.
    const calculated = table.columns.filter((c) => c.attrs.split(" ").includes("calculated"));
    if (calculated.length) notes.push(`mdb-reader: ${name}: calculated fields not compared`);
    const compared = { ...table, notRead: new Set([...table.notRead, ...calculated.map((c) => c.name)]) };
    let rows;
    try {
      const data = database.getTable(name).getData();
      rows = data.map((row) => table.columns.map((c) => dumpValue(row[c.name], c.type)));
    } catch (error) {
      notes.push(`mdb-reader cannot read table ${name}: ${error.message}`);
      continue;
    }
    compareRows("mdb-reader", name, compared, rows, (c) => c.type);
  }
}

const env = args.charset ? { KELVRA_JET3_CODEPAGE: args.charset } : {};
const ours = parseDump(run(args.ours, [file.path], env));
if (ours.errors.length) {
  console.log(`FAIL: our reader: ${ours.errors.join("; ")}`);
  process.exit(1);
}
const jetcheck = testFile(args.jetcheck);
if (jetcheck.path) {
  const checkerArgs = [...(args.charset ? [`--charset=${args.charset}`] : []), "--props", "dump", file.path];
  compareWithChecker(ours, parseDump(run(jetcheck.path, checkerArgs)));
} else {
  notes.push(`the checker is absent (${jetcheck.missing}): compared with mdb-reader only`);
}
if (args["mdb-reader"] && existsSync(join(args["mdb-reader"], "mdb-reader"))) {
  if (args.charset) notes.push("mdb-reader cannot be told a code page: not compared");
  else await compareWithMdbReader(ours, args["mdb-reader"]);
} else {
  notes.push("mdb-reader is not installed: compared with the checker only");
}
for (const note of [...new Set(notes)]) console.log(`NOTE: ${note}`);
const rows = [...ours.tables.values()].reduce((n, t) => n + t.rows.length, 0);
if (failures.length) {
  for (const f of failures) console.log(`DIFF: ${f}`);
  console.log(`FAIL: ${file.path}: ${failures.length} differences`);
  process.exit(1);
}
console.log(`OK: ${file.path}: ${ours.tables.size} tables, ${rows} rows equal`);
