-- Every field type as the listing prints it; Null is an empty item.
CREATE TABLE v (id LONG, bt BYTE, sh SHORT, lg LONG, sg SINGLE, db DOUBLE, cy CURRENCY, dt DATETIME, yn BIT, tx TEXT(40), mm MEMO, bn BINARY(4), lb LONGBINARY);
INSERT INTO v VALUES (1, 200, -32768, 2147483647, 0.1, 0.1, 12.5, #1/15/2000#, True, "a, b", "memo, with commas", NULL, NULL);
INSERT INTO v VALUES (2, 0, 3, -5, 1234567, 1234567, -3.25, #1/15/2000 10:30:00 PM#, False, "", "", NULL, NULL);
INSERT INTO v VALUES (3, 255, 0, 0, 3, 3, 0, #10:30:00#, 0, NULL, NULL, NULL, NULL);
INSERT INTO v (id, dt, cy, db) VALUES (4, #7/4/1776#, 1234.5678, 0.000012345);
INSERT INTO v (id, dt) VALUES (5, #12/30/1899#);
INSERT INTO v (id, bn, lb) VALUES (6, "ab", "xyz");
INSERT INTO v (id, dt, cy) VALUES (7, #12/29/1899 6:00:00 AM#, -123456789012.3456);
SELECT * FROM v ORDER BY id;
SELECT id, tx, mm FROM v WHERE id = 3;
