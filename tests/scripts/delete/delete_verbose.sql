-- With -v every delete reports its count, 0 included, with an extra line end.
CREATE TABLE t (a LONG, b TEXT(10));
INSERT INTO t VALUES (1, "one");
INSERT INTO t VALUES (2, "two");
INSERT INTO t VALUES (3, "three");
DELETE * FROM t WHERE a = 1;
DELETE t.* FROM t WHERE a = 2;
DELETE FROM t WHERE a = 99;
DELETE FROM t;
SELECT a FROM t;
