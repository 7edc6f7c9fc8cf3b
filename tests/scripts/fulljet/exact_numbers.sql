-- CURRENCY, MONEY, DECIMAL, DEC and NUMERIC are exact: their values stay
-- whole through every ALTER TABLE that rebuilds their table, and a CHECK
-- constraint or a DEFAULT of such a field compares and stores by value. (A
-- number written in SQL is a DOUBLE, as in Jet, so the exact values are
-- written as text.)
CREATE TABLE Ledger (ID LONG CONSTRAINT PrimaryKey PRIMARY KEY, Balance CURRENCY, Fee MONEY, Amount DECIMAL(28, 4), Rate NUMERIC(10, 2), Note TEXT(10));
INSERT INTO Ledger VALUES (1, '922337203685477.5807', '-922337203685477.5808', '123456789012345678901234.5678', '12345678.91', 'top');
INSERT INTO Ledger VALUES (2, '0.0001', 0, '-0.0001', 0.5, 'small');
SELECT * FROM Ledger;
-- A field added (with a DEFAULT at the top of CURRENCY), one changed and one
-- dropped: the exact values stay as they were.
ALTER TABLE Ledger ADD COLUMN Limit CURRENCY NOT NULL DEFAULT '922337203685477.5807';
ALTER TABLE Ledger ALTER COLUMN Note TEXT(20);
ALTER TABLE Ledger DROP COLUMN Note;
SELECT * FROM Ledger;
SELECT c.Name, c.Type, c.Precision, c.Scale FROM MSysColumns AS c INNER JOIN MSysObjects AS o ON o.Id = c.TableId WHERE o.Name = 'Ledger' ORDER BY c.Position;
-- A field changed to another DECIMAL takes its values exactly, and one that
-- cannot hold them is refused whole.
ALTER TABLE Ledger ALTER COLUMN Rate DECIMAL(12, 4);
ALTER TABLE Ledger ALTER COLUMN Amount DECIMAL(10, 4);
ALTER TABLE Ledger ALTER COLUMN Amount CURRENCY;
SELECT ID, Balance, Amount, Rate FROM Ledger;
-- CHECK constraints compare by value, beyond what a DOUBLE tells apart.
ALTER TABLE Ledger ADD CONSTRAINT BelowTop CHECK (Balance < CCur('922337203685477.5807'));
ALTER TABLE Ledger ADD CONSTRAINT AtMostTop CHECK (Balance <= CCur('922337203685477.5807'));
CREATE TABLE Prices (Item TEXT(10), Price CURRENCY DEFAULT '0.0001' CHECK (Price > 10.5), Weight DECIMAL(28, 4) DEFAULT '0.0001' CHECK (Weight <> CDec('123456789012345678901234.5678')));
INSERT INTO Prices VALUES ('edge', 10.5, 1);
INSERT INTO Prices VALUES ('above', '10.5001', '123456789012345678901234.5677');
INSERT INTO Prices VALUES ('same', 11, '123456789012345678901234.5678');
INSERT INTO Prices (Item, Price) VALUES ('default', 12);
SELECT * FROM Prices;
-- A make-table query gives a DECIMAL field its precision and scale, and the
-- Sum of one every digit with the field's scale.
SELECT Item, Price, Weight, Weight AS Total INTO PriceCopy FROM Prices;
SELECT Sum(Weight) AS Total INTO Totals FROM Prices;
SELECT o.Name AS TableName, c.Name, c.Type, c.Precision, c.Scale FROM MSysColumns AS c INNER JOIN MSysObjects AS o ON o.Id = c.TableId WHERE o.Name IN ('PriceCopy', 'Totals') ORDER BY o.Id, c.Position;
SELECT * FROM PriceCopy;
SELECT * FROM Totals;
