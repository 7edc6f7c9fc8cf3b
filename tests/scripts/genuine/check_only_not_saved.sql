-- With -n a genuine file is never written: the run reports what a real run
-- would, and the file is left untouched.
INSERT INTO Table2 VALUES (9, "x");
CREATE TABLE Notes (id LONG);
SELECT Count(*) AS Rows FROM Table2;
