-- /g is no option (as /n, /t and /q): it is reported, and -c makes a
-- database of our own, a SQLite file.
CREATE TABLE t (a LONG);
