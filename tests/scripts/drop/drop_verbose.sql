-- Drops with -v: each confirmation after the drop; missing objects are
-- warnings that do not count as errors.
CREATE TABLE t (a LONG, b LONG);
CREATE TABLE u (id LONG CONSTRAINT upk PRIMARY KEY);
CREATE TABLE w (x LONG CONSTRAINT rel REFERENCES u (id));
CREATE INDEX i ON t (a);
CREATE VIEW v AS SELECT a FROM t;
DROP INDEX i ON t;
DROP INDEX i ON t;
DROP INDEX rel ON w;
DROP VIEW v;
DROP TABLE t;
DROP TABLE t;
DROP TABLE u;
DROP TABLE w;
DROP TABLE u;
SELECT Name FROM MSysObjects WHERE Type IN (1, 5, 8) AND Flags = 0;
