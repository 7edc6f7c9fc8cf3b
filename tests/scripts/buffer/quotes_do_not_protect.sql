CREATE TABLE t (a LONG, b MEMO);
INSERT INTO t VALUES (1, "semi;colon");
INSERT INTO t VALUES (2, "opens /* a comment"); and it runs on */ );
SELECT * FROM t;
