-- A string left open swallows the rest of the script; the end of the script
-- says where it began.
CREATE TABLE t (a TEXT(50));
INSERT INTO t VALUES ('it''s closed');
INSERT INTO t VALUES ('O'Brien');
INSERT INTO t VALUES ('never seen');
SELECT * FROM t;
