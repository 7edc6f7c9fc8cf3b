-- Parameter queries and procedures: Jet 4 keeps a procedure as a stored
-- query with a PARAMETERS declaration; EXECUTE gives it a value for each.
CREATE TABLE Items (ID COUNTER PRIMARY KEY, Name TEXT(20), Qty LONG, Added DATETIME);
INSERT INTO Items (Name, Qty, Added) VALUES ('bolt', 10, #1/5/2003#);
INSERT INTO Items (Name, Qty, Added) VALUES ('nut', 25, #2/5/2003#);
CREATE PROCEDURE AddItem (newName TEXT(20), newQty LONG, newDate DATETIME) AS
  INSERT INTO Items (Name, Qty, Added) VALUES (newName, newQty, newDate);
CREATE PROCEDURE [Items From] ([Since] DATETIME, [At Least] LONG) AS
  SELECT Name, Qty FROM Items WHERE Added >= [Since] AND Qty >= [At Least] ORDER BY Name;
CREATE PROC Restock (amount LONG) AS UPDATE Items SET Qty = Qty + amount WHERE Qty < 20;
CREATE PROCEDURE Prune AS DELETE FROM Items WHERE Qty > 100;
CREATE VIEW Stock AS SELECT Name, Qty FROM Items;
CREATE PROCEDURE Named AS PARAMETERS [which] TEXT(20); SELECT ID FROM Items WHERE Name = [which];
EXECUTE AddItem 'washer', 5, #3/1/2003#;
EXEC AddItem 'screw', '40', '3/2/2003';
EXECUTE [Items From] #2/1/2003#, 10;
EXECUTE Restock 100;
EXECUTE Prune;
EXECUTE Stock;
EXECUTE Named 'nut';
SELECT * FROM Stock ORDER BY Name;
-- Values given wrong, and procedures that are not there.
EXECUTE AddItem 'pin';
EXECUTE AddItem 'pin', 'many', #1/1/2003#;
EXECUTE AddItem 'pin', 1 + 1, #1/1/2003#;
EXECUTE Nothing 1;
-- A parameter query run as a statement has no values to run with.
PARAMETERS wanted LONG; SELECT * FROM Items WHERE Qty = wanted;
PARAMETERS wanted LONG;
  DELETE FROM Items WHERE Qty = wanted;
SELECT * FROM [Items From];
DROP PROCEDURE Prune;
DROP PROC Restock;
DROP VIEW Stock;
EXECUTE Prune;
-- A view may name its fields in a list after its name.
CREATE VIEW Totals ([Item Name], [On Hand]) AS SELECT Name, Qty * 2 FROM Items WHERE Qty > 0;
SELECT * FROM Totals ORDER BY [Item Name];
SELECT Name FROM MSysObjects WHERE Type = 5 ORDER BY Name;
SELECT Sql FROM MSysQueryTexts ORDER BY ObjectId;
