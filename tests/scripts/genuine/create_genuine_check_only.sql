-- -g -c with -n: the new genuine file is never written, and the file that
-- the path holds stays as it was.
CREATE TABLE t (a LONG);
INSERT INTO t VALUES (1);
SELECT * FROM t;
