-- A Jet 4 file that holds only what Kelvra writes changes: each statement
-- changes a working copy, whole or not at all, and the whole file is written
-- back once, when the run ends. Failed statements change nothing, a delete
-- cascades as the file's relation says, and a later run reads what was saved.
INSERT INTO Table2 VALUES (9, "x");
UPDATE Table2 SET data = "y" WHERE id = 1;
DELETE FROM Table3;
DELETE FROM Table2 WHERE id = 2;
CREATE TABLE Notes (id LONG CONSTRAINT pkNotes PRIMARY KEY, note TEXT(20));
INSERT INTO Notes VALUES (1, "first");
CREATE UNIQUE INDEX ux ON Table3 (data);
DROP INDEX PrimaryKey ON Table2;
CREATE VIEW Named AS SELECT id, data FROM Table2 WHERE id > 0;
SELECT * FROM Table2;
