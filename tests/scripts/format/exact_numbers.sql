-- Exact numbers as the listing prints them: CURRENCY over its whole range,
-- DECIMAL with its scale of decimals (here made by CDec, since a script's
-- CREATE TABLE knows no DECIMAL), and SINGLE at the edges of its range.
CREATE TABLE amounts (id LONG, c CURRENCY, s SINGLE);
INSERT INTO amounts VALUES (1, "922337203685477.5807", "3.4028235E+38");
INSERT INTO amounts VALUES (2, "-922337203685477.5808", "-3.4028235E+38");
INSERT INTO amounts VALUES (3, 0.0001, "1.1754944E-38");
INSERT INTO amounts VALUES (4, -12.5, "1.401298E-45");
INSERT INTO amounts VALUES (5, "922337203685477.5808", 0);
INSERT INTO amounts VALUES (6, 0, "3.4028236E+38");
SELECT id, c, CStr(c) & "", s, CStr(s) FROM amounts ORDER BY c;
SELECT Sum(c), Max(c) - Min(c) FROM amounts WHERE id > 2;
SELECT c + c FROM amounts WHERE id = 1;
SELECT CDec("12.3400"), CDec("-0.5") * 3, CDec(1) / 7, CDec("79228162514264337593543950335"), CStr(CDec("-1.25")) & "|", Str(CDec(2.5)) FROM amounts WHERE id = 1;
SELECT CDec(c) + CDec("0.0001") FROM amounts WHERE id = 1;
