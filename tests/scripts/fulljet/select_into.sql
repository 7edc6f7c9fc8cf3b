-- SELECT ... INTO makes a table from the result: the fields of tables keep
-- their types and sizes, a COUNTER comes over as LONG, no key comes with it.
CREATE TABLE People (ID COUNTER PRIMARY KEY, Name TEXT(12) NOT NULL, Born DATETIME, Pay CURRENCY);
INSERT INTO People (Name, Born, Pay) VALUES ('Ann', #3/4/1970#, 1200.5);
INSERT INTO People (Name, Born, Pay) VALUES ('Bob', Null, 900);
INSERT INTO People (Name, Born, Pay) VALUES ('Cy', #12/1/1985#, 1500);
SELECT ID, Name, Born, Pay * 12 AS Yearly, Name & '!' AS Shout, Year(Born) AS BornIn INTO [Pay Roll] FROM People WHERE Pay > 1000;
SELECT * FROM [Pay Roll];
SELECT c.Name, c.Type, c.Size, c.NotNull, c.Counter FROM MSysColumns AS c INNER JOIN MSysObjects AS o ON c.TableId = o.Id WHERE o.Name = 'Pay Roll' ORDER BY c.Position;
INSERT INTO [Pay Roll] (ID, Name) VALUES (1, 'Ann again');
SELECT Count(*) AS Records FROM [Pay Roll];
SELECT * INTO Empty FROM People WHERE False;
SELECT * FROM Empty;
-- Refused: a table that exists, a UNION, another file, two fields named alike.
SELECT * INTO [Pay Roll] FROM People;
SELECT Name INTO Names FROM People UNION SELECT Name FROM People;
SELECT Name INTO Names IN 'other.mdb' FROM People;
SELECT People.Name, [Pay Roll].Name INTO Names FROM People, [Pay Roll];
SELECT People.Name, [Pay Roll].Name AS Copied INTO Names FROM People, [Pay Roll] WHERE People.ID = [Pay Roll].ID;
SELECT * FROM Names;
SELECT Name FROM MSysObjects WHERE Type = 1 AND Flags = 0 ORDER BY Name;
