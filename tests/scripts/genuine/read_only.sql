-- A Jet 4 file that holds what Kelvra cannot write back (here a pass-through
-- query) stays read-only: every statement that would change it fails, naming
-- what it holds; the run goes on, and the file is left untouched.
INSERT INTO Table1 VALUES ("a", "b", "c");
UPDATE Table1 SET col1 = "y";
DELETE FROM Table1;
CREATE TABLE t (a LONG);
CREATE INDEX ix ON Table2 (col1);
DROP TABLE Table3;
CREATE VIEW v AS SELECT * FROM Table2;
SELECT Count(*) AS Rows FROM Table1;
