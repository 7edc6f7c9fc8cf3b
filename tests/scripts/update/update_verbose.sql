-- With -v every update reports its count.
CREATE TABLE t (a LONG, b TEXT(10), c DOUBLE);
INSERT INTO t VALUES (1, "x", 0.5);
INSERT INTO t VALUES (2, "y", 1.5);
UPDATE t SET b = "z", c = 2.25 WHERE a = 1;
UPDATE t SET c = 3;
UPDATE t SET a = 7 WHERE a = 99;
UPDATE t SET b = "far too long a text";
SELECT * FROM t;
