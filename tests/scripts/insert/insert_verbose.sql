-- With -v every insert reports its count, 0 included.
CREATE TABLE t (a LONG, b TEXT(10));
CREATE TABLE u (b TEXT(10), a LONG);
INSERT INTO t VALUES (1, "one");
INSERT INTO t (a, b) VALUES (2, "two");
insert into T (b) values ("three");
INSERT INTO u SELECT a, b FROM t;
INSERT INTO u (a, b) SELECT a, b FROM t WHERE a > 100;
INSERT INTO t VALUES (4, "far too long a text");
SELECT b, a FROM u ORDER BY b;
