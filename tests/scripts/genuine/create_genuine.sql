-- -g with -c makes the new database a genuine Jet 4 file, written whole when
-- the run ends; a second run changes it (one statement fails: an order of no
-- customer), and a third reads it back.
CREATE TABLE Customers (Id COUNTER CONSTRAINT pkCustomers PRIMARY KEY,
  Name TEXT(50) NOT NULL, Joined DATETIME, Credit CURRENCY, Active BIT);
CREATE UNIQUE INDEX ByName ON Customers (Name);
CREATE TABLE Orders (OrderId LONG CONSTRAINT pkOrders PRIMARY KEY,
  CustomerId LONG CONSTRAINT toCustomer REFERENCES Customers (Id), Amount DOUBLE);
INSERT INTO Customers (Name, Joined, Credit, Active) VALUES ("Ann", #1/2/2001 10:30:00#, 12.34, True);
INSERT INTO Customers (Name, Joined, Credit, Active) VALUES ("Bjørn", #12/31/9999#, -5, False);
INSERT INTO Orders VALUES (1, 1, 2.5);
CREATE VIEW BigOrders AS SELECT OrderId, Amount FROM Orders WHERE Amount > 1;
