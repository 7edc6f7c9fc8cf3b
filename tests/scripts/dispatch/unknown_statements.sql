;
ALTER TABLE t ADD COLUMN b LONG;
TRANSFORM Count(a) SELECT a FROM t GROUP BY a PIVOT a;
t;
42;
"SELECT * FROM t";
-5;
/* nothing but a comment */;
SELECTED * FROM t;
