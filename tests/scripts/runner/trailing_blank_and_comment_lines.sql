CREATE TABLE t (a LONG);
-- the end: SELECT * FROM t
   
