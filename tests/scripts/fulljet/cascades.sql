-- ON UPDATE CASCADE, ON DELETE CASCADE and ON DELETE SET NULL, over several
-- levels and within one table.
CREATE TABLE Customers (Code TEXT(5) PRIMARY KEY, Name TEXT(20));
CREATE TABLE Orders (ID COUNTER PRIMARY KEY, Customer TEXT(5) NOT NULL REFERENCES Customers (Code) ON UPDATE CASCADE ON DELETE CASCADE, Item TEXT(20));
CREATE TABLE Lines (ID COUNTER PRIMARY KEY, OrderID LONG, Qty LONG, CONSTRAINT LineOrder FOREIGN KEY (OrderID) REFERENCES Orders ON DELETE CASCADE);
CREATE TABLE Visits (Customer TEXT(5) REFERENCES Customers ON DELETE SET NULL, Day DATETIME);
CREATE TABLE Staff (ID LONG PRIMARY KEY, Name TEXT(10), Boss LONG, CONSTRAINT Reports FOREIGN KEY (Boss) REFERENCES Staff (ID) ON DELETE CASCADE);
INSERT INTO Customers VALUES ('ALFKI', 'Alfreds');
INSERT INTO Customers VALUES ('BONAP', 'Bon app');
INSERT INTO Customers VALUES ('CACTU', 'Cactus');
INSERT INTO Orders (Customer, Item) VALUES ('ALFKI', 'tea');
INSERT INTO Orders (Customer, Item) VALUES ('ALFKI', 'coffee');
INSERT INTO Orders (Customer, Item) VALUES ('BONAP', 'bread');
INSERT INTO Lines (OrderID, Qty) VALUES (1, 10);
INSERT INTO Lines (OrderID, Qty) VALUES (2, 20);
INSERT INTO Lines (OrderID, Qty) VALUES (3, 30);
INSERT INTO Visits VALUES ('CACTU', #5/1/2003#);
INSERT INTO Visits VALUES ('BONAP', #5/2/2003#);
INSERT INTO Staff VALUES (1, 'Head', Null);
INSERT INTO Staff VALUES (2, 'Middle', 1);
INSERT INTO Staff VALUES (3, 'Low', 2);
INSERT INTO Staff VALUES (4, 'Other', Null);
-- A changed key changes the records that relate to it.
UPDATE Customers SET Code = 'ALFI2' WHERE Code = 'ALFKI';
SELECT * FROM Orders;
-- A relation without ON UPDATE CASCADE keeps its key from changing.
UPDATE Customers SET Code = 'CACT2' WHERE Code = 'CACTU';
-- A deleted record takes its related records with it, at every level; a
-- relation with SET NULL keeps them without their reference.
DELETE FROM Customers WHERE Code = 'ALFI2';
SELECT * FROM Orders;
SELECT * FROM Lines;
DELETE FROM Customers WHERE Code = 'CACTU';
SELECT * FROM Visits;
DELETE FROM Staff WHERE ID = 1;
SELECT * FROM Staff;
-- The numbering of the records a cascade deleted is not handed out again.
INSERT INTO Orders (Customer, Item) VALUES ('BONAP', 'jam');
SELECT * FROM Orders;
-- Without a cascade the relation still refuses.
CREATE TABLE Invoices (Customer TEXT(5) REFERENCES Customers);
INSERT INTO Invoices VALUES ('BONAP');
DELETE FROM Customers WHERE Code = 'BONAP';
UPDATE Customers SET Code = 'X' WHERE Code = 'BONAP';
SELECT Count(*) AS Customers FROM Customers;
-- SET NULL needs a field that may be Null; ON UPDATE has no SET NULL.
CREATE TABLE Bad (Customer TEXT(5) NOT NULL REFERENCES Customers ON DELETE SET NULL);
CREATE TABLE Bad (Customer TEXT(5) REFERENCES Customers ON UPDATE SET NULL);
SELECT szRelationship, grbit FROM MSysRelationships ORDER BY szRelationship;
