CREATE TABLE t (a LONG);
/* never closed
SELECT * FROM t;
