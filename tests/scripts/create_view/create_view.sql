-- Views: the query text after AS is stored as written, a parenthesis right
-- after AS included; confirmations with -v.
CREATE TABLE t (a LONG, b TEXT(10));
INSERT INTO t VALUES (1, "one");
CREATE VIEW v AS SELECT a FROM t;
CREATE VIEW Lasts as SELECT b FROM t;
CREATE VIEW Cases As(SELECT a, b FROM t);
CREATE VIEW v AS SELECT b FROM t;
CREATE VIEW t AS SELECT a FROM t;
CREATE VIEW v2 SELECT a FROM t;
CREATE VIEW 5 AS SELECT a FROM t;
CREATE VIEW SELECT;
CREATE VIEW bad AS SELECT a FROM nosuch;
CREATE VIEW e AS;
SELECT * FROM v;
SELECT * FROM Lasts;
SELECT * FROM Cases;
SELECT Name FROM MSysObjects WHERE Type = 5 ORDER BY Name;
   CREATE   VIEW   Spaced   AS   SELECT a  FROM   t WHERE a > 0;
SELECT Sql FROM MSysQueryTexts ORDER BY Sql;
