-- DEFAULT values fill the fields that a new record leaves out; CHECK
-- constraints hold for every record that is added or changed.
CREATE TABLE Accounts (
  ID IDENTITY (100, 10) PRIMARY KEY,
  Owner NVARCHAR(20) NOT NULL DEFAULT 'nobody',
  Balance MONEY DEFAULT 0 CHECK (Balance >= 0),
  Opened DATETIME DEFAULT Date(),
  Kind CHAR(1) DEFAULT "P",
  Active YESNO DEFAULT True,
  CONSTRAINT KindKnown CHECK (Kind IN ('P', 'B')),
  CONSTRAINT Sane CHECK (Owner <> 'root' OR Balance = 0)
);
INSERT INTO Accounts (Owner) VALUES ('Ann');
INSERT INTO Accounts (Balance, Kind) VALUES (5, 'B');
INSERT INTO Accounts (Owner, Balance) VALUES ('Bob', Null);
INSERT INTO Accounts (Owner, Balance) SELECT 'Cy' & ID, Balance + 1 FROM Accounts WHERE ID = 110;
SELECT ID, Owner, Balance, Opened = Date() AS OpenedToday, Kind, Active FROM Accounts;
-- Each breach names its constraint and its table; the statement changes
-- nothing.
INSERT INTO Accounts (Owner, Balance) VALUES ('Neg', -1);
INSERT INTO Accounts (Kind) VALUES ('X');
UPDATE Accounts SET Balance = Balance - 3;
UPDATE Accounts SET Owner = 'root' WHERE ID = 110;
UPDATE Accounts SET Balance = Balance + 1;
SELECT ID, Owner, Balance FROM Accounts;
-- A default that is no value for its field, and a check that is no
-- condition of the records, are refused with the table.
CREATE TABLE Bad (a LONG DEFAULT 'many');
CREATE TABLE Bad (a LONG DEFAULT b);
CREATE TABLE Bad (a LONG CHECK (Sum(a) > 0));
CREATE TABLE Bad (a LONG CHECK (b > 0));
CREATE TABLE Bad (a COUNTER DEFAULT 1);
CREATE TABLE Bad (a AUTOINCREMENT(1, 0));
-- Kept in the catalog, and enforced after the file is opened again.
SELECT Name, Sql FROM MSysCheckConstraints ORDER BY Name;
SELECT c.Name, c.DefaultValue FROM MSysColumns AS c WHERE c.DefaultValue Is Not Null ORDER BY c.Position;
