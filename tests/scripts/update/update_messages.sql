-- UPDATE: the SET list accepts one literal per field.
CREATE TABLE t (a LONG, b TEXT(10), c DOUBLE);
INSERT INTO t VALUES (1, "x", 0.5);
UPDATE 5 SET a = 1;
UPDATE x SET a = 1;
UPDATE t a = 1;
UPDATE t SET = 1;
UPDATE t SET a 1;
UPDATE t SET a = NULL;
UPDATE t SET a = b;
UPDATE t SET a = b + 1;
UPDATE t SET a = -1;
UPDATE t SET b = 'y';
UPDATE t SET c = 0.0;
UPDATE t SET a = 1 + 1;
UPDATE t SET a = 1 b = 2;
UPDATE t SET a = 1,;
UPDATE t SET nofield = 1;
SELECT * FROM t;
