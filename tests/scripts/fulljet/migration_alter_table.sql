-- A migration over filled tables: every ALTER TABLE form, each whole or not
-- at all, with every record kept.
CREATE TABLE Customers (ID COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, Name TEXT(30) NOT NULL, Phone TEXT(20));
INSERT INTO Customers (Name, Phone) VALUES ('Ann', '555-0100');
INSERT INTO Customers (Name, Phone) VALUES ('Bob', Null);
INSERT INTO Customers (Name, Phone) VALUES ('Cy', '555-0102');
CREATE TABLE Orders (OrderNo LONG, Customer LONG, Amount TEXT(10), Note TEXT(40));
INSERT INTO Orders VALUES (1, 1, '10.5', 'first order');
INSERT INTO Orders VALUES (2, 2, '20', Null);
INSERT INTO Orders VALUES (3, 1, '7.25', 'again');
-- Fields added: an optional one is Null in the records there are, a required
-- one takes its DEFAULT, a BIT is False, a COUNTER numbers them.
ALTER TABLE Orders ADD COLUMN Shipped YESNO, Region TEXT(10) DEFAULT 'north', Qty SHORT NOT NULL DEFAULT 1;
ALTER TABLE Orders ADD Seq COUNTER;
SELECT * FROM Orders;
ALTER TABLE Orders ADD COLUMN Priority LONG NOT NULL;
-- A field changed: its values converted, or the statement refused whole.
ALTER TABLE Orders ALTER COLUMN Amount CURRENCY;
SELECT OrderNo, Amount, Amount * 2 AS Twice FROM Orders;
ALTER TABLE Orders ALTER COLUMN Note TEXT(5);
ALTER TABLE Orders ALTER COLUMN Note TEXT(11);
ALTER TABLE Customers ALTER COLUMN Phone TEXT(20) NOT NULL;
-- Constraints added over the records, and refused when the records break
-- them.
ALTER TABLE Orders ADD CONSTRAINT OrderKey PRIMARY KEY (OrderNo);
ALTER TABLE Orders ADD CONSTRAINT CustomerOrders FOREIGN KEY (Customer) REFERENCES Customers (ID);
ALTER TABLE Orders ADD CONSTRAINT Positive CHECK (Amount > 0);
ALTER TABLE Orders ADD CONSTRAINT Large CHECK (Amount > 10);
INSERT INTO Orders (OrderNo, Customer, Amount) VALUES (1, 3, 5);
INSERT INTO Orders (OrderNo, Customer, Amount) VALUES (4, 9, 5);
INSERT INTO Orders (OrderNo, Customer, Amount) VALUES (4, 3, 0);
INSERT INTO Orders (OrderNo, Customer, Amount) VALUES (4, 3, 5);
CREATE TABLE Notes (Customer LONG, Text MEMO);
INSERT INTO Notes VALUES (7, 'nobody');
ALTER TABLE Notes ADD CONSTRAINT NoteCustomer FOREIGN KEY (Customer) REFERENCES Customers;
-- Fields in use cannot go; constraints go by their names.
ALTER TABLE Orders DROP COLUMN Customer;
ALTER TABLE Orders DROP COLUMN Amount;
ALTER TABLE Customers DROP CONSTRAINT PrimaryKey;
ALTER TABLE Orders DROP CONSTRAINT CustomerOrders;
ALTER TABLE Orders DROP CONSTRAINT Positive;
ALTER TABLE Orders DROP COLUMN Customer, Amount;
ALTER TABLE Orders DROP CONSTRAINT Missing;
SELECT * FROM Orders;
INSERT INTO Orders (OrderNo) VALUES (5);
SELECT OrderNo, Seq FROM Orders;
-- The key that the rowid kept goes; the records stay.
ALTER TABLE Customers DROP CONSTRAINT PrimaryKey;
SELECT * FROM Customers;
