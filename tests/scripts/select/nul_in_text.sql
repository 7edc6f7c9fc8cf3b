-- A NUL inside a text value is shown as \0; the fields after it stay on the line.
CREATE TABLE t (a LONG, b TEXT(10), c LONG);
INSERT INTO t VALUES (1, "a" & Chr(0) & "b", 3);
INSERT INTO t VALUES (2, Chr(0), 4);
SELECT * FROM t ORDER BY a;
SELECT Len(b) FROM t ORDER BY a;
