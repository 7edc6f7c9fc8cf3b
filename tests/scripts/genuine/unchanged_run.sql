-- A run that changes nothing leaves a genuine file untouched, byte for byte
-- and with its time: reading, a statement that fails, and one that finds
-- nothing to change.
SELECT * FROM Table2;
INSERT INTO Table2 VALUES (1, "taken");
UPDATE Table2 SET data = "none" WHERE id = 99;
DELETE FROM Table3 WHERE id = 99;
