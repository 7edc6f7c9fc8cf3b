-- Copying the records of a table into a table of the same fields keeps
-- their numbers and continues the numbering past them; the target's CHECK
-- constraints hold for every record copied, and a refused copy adds none.
CREATE TABLE Accounts (ID IDENTITY (100, 10) PRIMARY KEY, Owner TEXT(20) NOT NULL, Balance MONEY CHECK (Balance >= 0));
CREATE TABLE Small (ID IDENTITY (100, 10) PRIMARY KEY, Owner TEXT(20) NOT NULL, Balance MONEY CHECK (Balance < 10));
CREATE TABLE Archive (ID IDENTITY (100, 10) PRIMARY KEY, Owner TEXT(20) NOT NULL DEFAULT 'nobody', Balance MONEY CHECK (Balance >= 0));
INSERT INTO Accounts (Owner, Balance) VALUES ('Ann', 5);
INSERT INTO Accounts (Owner, Balance) VALUES ('Bob', 50);
INSERT INTO Small SELECT * FROM Accounts;
SELECT Count(*) AS n FROM Small;
INSERT INTO Archive SELECT * FROM Accounts;
INSERT INTO Archive (Balance) VALUES (1);
SELECT * FROM Archive;
