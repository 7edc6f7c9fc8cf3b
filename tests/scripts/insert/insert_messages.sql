-- INSERT INTO: the head is checked; after INTO the messages are plain ones
-- without a line number, and each still fails the statement.
CREATE TABLE t (a LONG, b TEXT(10));
CREATE VIEW v AS SELECT a FROM t;
INSERT t VALUES (1);
INSERT INTO;
INSERT INTO "t" VALUES (1, "x");
INSERT INTO x VALUES (1, "x");
INSERT INTO v VALUES (1);
INSERT INTO t () VALUES ();
INSERT INTO t (a b) VALUES (1, 2);
INSERT INTO t (a, b;
INSERT INTO t (a, nofield) VALUES (1, "x");
INSERT INTO t VALUES (1, "x");
SELECT * FROM t;
