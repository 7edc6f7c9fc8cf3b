-- With -v a created table is confirmed; a second one of the same name is
-- refused before anything after its name is read.
CREATE TABLE t (a LONG, b TEXT(20), c DATETIME);
CREATE TABLE t (a LONG);
CREATE TABLE T;
create table u (a INTEGER, b VARCHAR(10), c MEMO, d counter, e YesNo, f money, g float);
CREATE TABLE p (Parameters TEXT(10), x BINARY(8));
CREATE TABLE m (a COUNTER,
    b LONG NOT NULL,
    c text(200));
INSERT INTO m (b, c) VALUES (1, "x");
SELECT * FROM m;
