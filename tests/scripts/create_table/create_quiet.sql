-- Without -v a created table prints nothing; the engine's refusals print its
-- description and fail the statement, and the database stays as it was.
CREATE TABLE t (a LONG, b TEXT(20));
CREATE TABLE d (a LONG, a LONG);
CREATE TABLE z (a TEXT(0));
CREATE TABLE z (a VALUE);
CREATE TABLE z (CONSTRAINT pk PRIMARY KEY (a));
SELECT Name FROM MSysObjects WHERE Type = 1 AND Flags = 0 ORDER BY Name;
CREATE VIEW v AS SELECT a FROM t;
CREATE TABLE v (a LONG);
