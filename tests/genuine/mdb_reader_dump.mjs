// What the npm package mdb-reader reads from a Jet file, with its values in
// the text form of the checker's dump (escaped text, plain numbers, dates to
// the millisecond, binary as hex), which keeps every bit that mdb-reader
// gives. compare_readers.mjs compares these values with our reader's dump;
// run as a program, it prints a whole file's view (per table its columns and
// its rows sorted), which the writer's tests compare between two files.
// Test-only.
//
// Usage: node mdb_reader_dump.mjs NODE_MODULES_DIR FILE
import { readFileSync, realpathSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

// mdb-reader's column types by the dump's names.
const DUMP_TYPES = {
  boolean: "BOOLEAN", byte: "BYTE", integer: "INT", long: "LONG", currency: "MONEY", float: "FLOAT",
  double: "DOUBLE", datetime: "SHORT_DATE_TIME", binary: "BINARY", text: "TEXT", ole: "OLE", memo: "MEMO",
  repid: "GUID", numeric: "NUMERIC", complex: "COMPLEX", bigint: "BIG_INT", datetimextended: "EXT_DATE_TIME",
};

// The file opened by the mdb-reader installed in `modules`.
export async function openWithMdbReader(modules, file) {
  const { default: MDBReader } = await import(pathToFileURL(join(modules, "mdb-reader/lib/node/index.js")));
  return new MDBReader(readFileSync(file));
}

function escapeText(s) {
  let out = "";
  for (const ch of s) {
    const code = ch.codePointAt(0);
    if (ch === "\\") out += "\\\\";
    else if (ch === "\t") out += "\\t";
    else if (ch === "\n") out += "\\n";
    else if (ch === "\r") out += "\\r";
    else if (code < 0x20 || code === 0x7f) out += "\\x" + code.toString(16).toUpperCase().padStart(2, "0");
    else out += ch;
  }
  return out;
}

// The shortest text that reads back as the same number (as a single, for
// `single`), without an exponent.
function plainNumber(v, single) {
  if (Number.isNaN(v)) return "NaN";
  if (!Number.isFinite(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (Object.is(v, -0)) return "-0";
  let text = String(v);
  if (single) {
    for (let p = 1; p <= 9; ++p) {
      const candidate = Number(v.toPrecision(p));
      if (Math.fround(candidate) === Math.fround(v)) { text = String(candidate); break; }
    }
  }
  const m = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!m) return text;
  const digits = m[2] + (m[3] ?? "");
  const exponent = Number(m[4]);
  if (exponent < 0) return `${m[1]}0.${"0".repeat(-exponent - 1)}${digits}`;
  return m[1] + (digits.length > exponent + 1 ? digits.slice(0, exponent + 1) + "." + digits.slice(exponent + 1) : digits + "0".repeat(exponent + 1 - digits.length));
}

function dateText(d) {
  const pad = (n, w = 2) => String(n).padStart(w, "0");
  const text = `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())} ${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}`;
  return d.getUTCMilliseconds() ? `${text}.${pad(d.getUTCMilliseconds(), 3)}` : text;
}

// An extended date/time ("2021-06-14 22:45:12.3456789", or mdb-reader's
// "2021.06.14 22:45:12.345678900") as a DATETIME prints it: to the millisecond.
export function extendedDateText(text) {
  const m = /^(\d+)[-.](\d+)[-.](\d+) (\d+):(\d+):(\d+)(?:\.(\d+))?$/.exec(text);
  if (!m) return text;
  const d = new Date(0);
  d.setUTCFullYear(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  d.setUTCHours(Number(m[4]), Number(m[5]), Number(m[6]), Math.round(Number(`0.${m[7] ?? "0"}`) * 1000));
  return dateText(d);
}

// A value of mdb-reader as the dump prints a value of the dump's `type`.
export function dumpValue(v, type) {
  if (v === null || v === undefined) return "\\N";
  if (typeof v === "boolean") return v ? "true" : "false";
  if (v instanceof Date) return dateText(v);
  if (Buffer.isBuffer(v) || v instanceof Uint8Array) return Buffer.from(v).toString("hex");
  if (typeof v === "number") return type === "FLOAT" || type === "DOUBLE" ? plainNumber(v, type === "FLOAT") : String(v);
  if (typeof v === "bigint") return v.toString();
  if (type === "SHORT_DATE_TIME" && typeof v === "string") return extendedDateText(v);
  if (type === "GUID") return v.startsWith("{") ? v.toUpperCase() : `{${v.toUpperCase()}}`;
  if (type === "TEXT" || type === "MEMO") return escapeText(v);
  return String(v);
}

function printView(reader) {
  const lines = [];
  for (const name of reader.getTableNames().sort()) {
    const table = reader.getTable(name);
    lines.push("TABLE " + JSON.stringify(name));
    const columns = table.getColumns();
    for (const c of columns) lines.push("COLUMN " + JSON.stringify(c.name) + " " + c.type + " " + c.size);
    const rows = table.getData().map((row) =>
      columns.map((c) => dumpValue(row[c.name], DUMP_TYPES[c.type] ?? c.type)).join("\t"));
    rows.sort();
    for (const r of rows) lines.push("ROW " + r);
  }
  process.stdout.write(lines.join("\n") + "\n");
}

if (import.meta.url === pathToFileURL(realpathSync(process.argv[1])).href) {
  const [modules, file] = process.argv.slice(2);
  printView(await openWithMdbReader(modules, file));
}
