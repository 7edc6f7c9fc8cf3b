CREATE TABLE t (a LONG, b MEMO);
INSERT/* no blank around */INTO t VALUES (1, "x    y");
INSERT INTO t /* blanks around */ VALUES (2, "two
     lines	and a tab");
/* a comment before */ INSERT INTO t VALUES (3, "a/b//c*d/");
INSERT INTO t VALUES (4, "com/*ment*/");
INSERT INTO t VALUES (5, "folded    inside  quotes");
/* a comment
   over lines; with a semicolon */
SELECT * FROM t;
