-- -g -c with -t: a statement fails, the run is rolled back, and the new
-- genuine file is not written: the file that the path holds stays as it
-- was (the whole file is written only when the run is committed).
CREATE TABLE t (a LONG);
INSERT INTO t VALUES ("not a number");
