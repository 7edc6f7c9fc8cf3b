CREATE TABLE t (a LONG);
INSERT INTO t VALUES (1)
/* a closed comment */
