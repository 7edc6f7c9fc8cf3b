-- With -t, when every statement succeeded, the run is committed and the
-- genuine file written; a later run reads it.
INSERT INTO Table2 VALUES (9, "x");
CREATE TABLE Notes (id LONG CONSTRAINT pkNotes PRIMARY KEY, note TEXT(20));
INSERT INTO Notes VALUES (1, "first");
CREATE VIEW Named AS SELECT id, data FROM Table2 WHERE id > 0;
