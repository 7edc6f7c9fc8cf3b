-- The listing: header, a dash line as long as the header, one line per
-- record, an empty line; -v adds nothing.
CREATE TABLE t (id LONG, name TEXT(20));
INSERT INTO t VALUES (1, "Smith");
INSERT INTO t VALUES (2, "Jones");
SELECT id, name FROM t ORDER BY id;
SELECT name FROM t WHERE id = 2;
SELECT id FROM t WHERE id > 5;
SELECT id AS Number, name & "!" , 1 + 1 FROM t WHERE id = 1;
SELECT nofield FROM t;
SELECT * FROM nosuch;
SELECT id FROM t WHERE id = 1; SELECT name FROM t WHERE id = 1;
SELECT id AS [Größe], name AS [Straße] FROM t WHERE id = 1;
