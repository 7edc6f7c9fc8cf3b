-- End-of-season upkeep of the garden shop database, run with -v so that
-- every change reports how many records it touched: new prices and stock
-- flags, shipping dates filled in, a cancelled order removed, customers
-- without orders cleared out, a new order entered. The statements the
-- engine refuses (a duplicate key, a child without its parent, a parent
-- with children, a text too long, a value out of range or of the wrong
-- kind) each fail whole and change nothing, as the listings at the end
-- show. Runs on the database that shop.sql builds.
--
-- The order lines before the upkeep.
SELECT Count(*) AS Lines, Sum(Quantity) AS Units, Sum(UnitPrice * Quantity) AS Goods FROM OrderDetails;
--
-- Prices, stock flags, phone numbers, shipping dates.
UPDATE Products SET UnitPrice = 26.95 WHERE ProductName = "Garden Spade";
UPDATE Products SET Discontinued = 1 WHERE UnitsInStock = 0 AND Discontinued = False;
UPDATE Customers SET Phone = "unknown" WHERE Phone Is Null;
UPDATE Orders SET ShippedDate = "6/24/2024" WHERE ShippedDate Is Null AND OrderDate <= #6/18/2024#;
UPDATE Orders SET Freight = 0 WHERE OrderDate > #12/31/2024#;
--
-- Order 1090 is cancelled: its lines go first, since an order with lines
-- cannot be deleted.
DELETE FROM Orders WHERE OrderID = 1090;
DELETE FROM OrderDetails WHERE OrderID = 1090;
DELETE FROM Orders WHERE OrderID = 1090;
--
-- Customers who never ordered are removed.
DELETE FROM Customers WHERE CustomerID NOT IN (SELECT CustomerID FROM Orders);
--
-- A new product and a new order for one of each watering product.
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Rain Barrel", 5, 39.9, 7, False);
INSERT INTO Orders VALUES (1091, "BLOOM", #6/25/2024#, Null, 12.4);
INSERT INTO OrderDetails (OrderID, ProductID, UnitPrice, Quantity)
  SELECT 1091, ProductID, UnitPrice, 2 FROM Products WHERE CategoryID = 5;
--
-- Refused: keys that exist (the unique company name compares without regard
-- to case), references to nothing, parents with children.
INSERT INTO Customers VALUES ("ALPEN", "Alpen Again", "Uwe Ott", "Munich", "Germany", Null);
INSERT INTO Customers VALUES ("BLOO2", "bloom & co", "Sam Price", "London", "UK", Null);
INSERT INTO Products (ProductName, CategoryID, UnitPrice) VALUES ("Garden Spade", 1, 20);
INSERT INTO Orders VALUES (1092, "ZZZZZ", #6/25/2024#, Null, 10);
INSERT INTO OrderDetails VALUES (1091, 99, 1, 1);
DELETE FROM Customers WHERE CustomerID = "ALPEN";
DELETE FROM Products WHERE CategoryID = 6;
UPDATE Customers SET CustomerID = "ALPX" WHERE CustomerID = "ALPEN";
UPDATE Products SET ProductName = "Seed Mix" WHERE CategoryID = 2;
--
-- Refused: values the fields cannot hold.
INSERT INTO Customers (CustomerID, City) VALUES ("NEWCO", "Bath");
UPDATE Customers SET City = "Llanfairpwllgwyngyll" WHERE CustomerID = "DELTA";
UPDATE Products SET UnitsInStock = 40000 WHERE CategoryID = 2;
UPDATE Orders SET Freight = "free" WHERE OrderID = 1089;
INSERT INTO Orders VALUES (1093, "ALPEN", "31/31/2024", Null, 10);
UPDATE Products SET ProductID = 100 WHERE ProductID = 1;
--
-- The data as it stands now.
SELECT ProductID, ProductName, UnitPrice, UnitsInStock, Discontinued FROM Products
  WHERE CategoryID IN (2, 5, 6) OR ProductID = 1 ORDER BY ProductID;
SELECT CustomerID, CompanyName, City, Phone FROM Customers
  WHERE Phone = "unknown" OR CustomerID IN ("ALPEN", "BLOOM", "DELTA") ORDER BY CustomerID;
SELECT OrderID, CustomerID, OrderDate, ShippedDate, Freight FROM Orders WHERE OrderID >= 1084 ORDER BY OrderID;
SELECT d.OrderID, p.ProductName, d.UnitPrice, d.Quantity
  FROM OrderDetails AS d INNER JOIN Products AS p ON d.ProductID = p.ProductID
  WHERE d.OrderID >= 1089 ORDER BY d.OrderID, p.ProductName;
SELECT Count(*) AS Lines, Sum(Quantity) AS Units, Sum(UnitPrice * Quantity) AS Goods FROM OrderDetails;
SELECT "Customers" AS TableName, Count(*) AS Records FROM Customers
  UNION ALL SELECT "Products", Count(*) FROM Products
  UNION ALL SELECT "Orders", Count(*) FROM Orders
  UNION ALL SELECT "OrderDetails", Count(*) FROM OrderDetails;
