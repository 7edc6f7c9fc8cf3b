-- Statements that begin alike are checked alike, also after a failure and
-- after the schema changed under them.
CREATE TABLE t (a LONG, b TEXT(3));
CREATE TABLE u (b TEXT(3));
INSERT INTO t (a, b) VALUES (1, "x");
INSERT INTO t (a, b) VALUES (2, "y");
INSERT INTO t (a, b) VALUES (3, "long");
INSERT INTO t (a, b) VALUES (4, "w");
DROP TABLE t;
INSERT INTO t (a, b) VALUES (5, "v");
CREATE VIEW t AS SELECT b FROM u;
INSERT INTO t (a, b) VALUES (6, "u");
DROP VIEW t;
CREATE TABLE t (b TEXT(3), c LONG);
INSERT INTO t (a, b) VALUES (7, "s");
INSERT INTO t (b, c) VALUES ("r", 8);
INSERT INTO t (b, c) VALUES
  ("q", 9);
insert into t (b, c) values ("p", 10);
INSERT INTO t (b, c) VALUES ("o", 11) /* a comment */;
INSERT INTO t (b, c) VALUES ("n", 12) -- to the end of the line
;
INSERT INTO t (b, c) VALUESX ("m", 13);
INSERT INTO t (b, c)VALUES("l", 14);
INSERT INTO tt (b, c) VALUES ("k", 15);
INSERT INTO t (b, c, VALUES ("j", 16);
INSERT INTO %TBL% (b, c) VALUES ("i", 17);
INSERT INTO t (b, c) VALUES ("h", %V%);
SELECT b, c FROM t;
