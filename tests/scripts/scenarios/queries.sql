-- Reports of the garden shop kept as stored queries that build on each
-- other: order totals, order invoices on those, customer revenue on the
-- invoices; two crosstabs; an address list as a UNION; questions answered
-- with subqueries; and what dropping a table or a query does to the
-- queries that use it. Runs on the database that shop.sql builds.
--
-- A supplier table for the address list, and a new product nobody has
-- ordered yet.
CREATE TABLE Suppliers (SupplierID LONG CONSTRAINT pkSuppliers PRIMARY KEY,
  CompanyName TEXT(40) NOT NULL, City TEXT(15), Country TEXT(15));
INSERT INTO Suppliers VALUES (1, "Hill Forge", "Sheffield", "UK");
INSERT INTO Suppliers VALUES (2, "Saatgut Nord", "Bremen", "Germany");
INSERT INTO Suppliers VALUES (3, "Emerald Growers", "Cork", "Ireland");
INSERT INTO Suppliers VALUES (4, "Teak & Timber", "London", "UK");
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Bird Bath", 6, 42.5, 5, False);
--
-- Stored queries on stored queries.
CREATE VIEW OrderTotals AS SELECT d.OrderID, Count(*) AS Lines, Sum(d.UnitPrice * d.Quantity) AS Goods
  FROM OrderDetails AS d GROUP BY d.OrderID;
CREATE VIEW OrderInvoices AS SELECT o.OrderID, o.CustomerID, o.OrderDate, t.Lines, t.Goods, o.Freight,
  t.Goods + o.Freight AS Invoice
  FROM Orders AS o INNER JOIN OrderTotals AS t ON o.OrderID = t.OrderID;
CREATE VIEW CustomerRevenue AS SELECT c.CompanyName, c.Country, Count(*) AS Orders, Sum(i.Invoice) AS Revenue
  FROM Customers AS c INNER JOIN OrderInvoices AS i ON c.CustomerID = i.CustomerID
  GROUP BY c.CompanyName, c.Country;
SELECT * FROM OrderInvoices WHERE OrderDate BETWEEN #6/1/2024# AND #6/15/2024# ORDER BY OrderID;
SELECT TOP 3 CompanyName, Orders, Revenue FROM CustomerRevenue ORDER BY Revenue DESC;
SELECT Country, Count(*) AS Customers, Sum(Revenue) AS CountryRevenue
  FROM CustomerRevenue GROUP BY Country ORDER BY Sum(Revenue) DESC;
--
-- Crosstabs: sales of each category by month, the columns in the calendar's
-- order that the IN list gives; packets of seed sold since April, one column
-- for each month with sales, in the sort order of the column headings, and
-- an empty cell where a seed did not sell that month.
CREATE VIEW CategorySalesByMonth AS TRANSFORM Sum(d.UnitPrice * d.Quantity)
  SELECT c.CategoryName
  FROM ((Categories AS c INNER JOIN Products AS p ON c.CategoryID = p.CategoryID)
  INNER JOIN OrderDetails AS d ON p.ProductID = d.ProductID)
  INNER JOIN Orders AS o ON d.OrderID = o.OrderID
  GROUP BY c.CategoryName
  PIVOT Format(o.OrderDate, "mmm") IN ("Jan", "Feb", "Mar", "Apr", "May", "Jun");
SELECT * FROM CategorySalesByMonth;
CREATE VIEW SeedPacketsByMonth AS TRANSFORM Sum(d.Quantity)
  SELECT p.ProductName, Sum(d.Quantity) AS Packets
  FROM (Products AS p INNER JOIN OrderDetails AS d ON p.ProductID = d.ProductID)
  INNER JOIN Orders AS o ON d.OrderID = o.OrderID
  WHERE p.CategoryID = 2 AND o.OrderDate >= #4/1/2024#
  GROUP BY p.ProductName
  PIVOT Format(o.OrderDate, "mmm");
SELECT * FROM SeedPacketsByMonth;
-- Orders since May by the month they were placed and the month they were
-- shipped; the orders not shipped yet have no month and come under <>.
CREATE VIEW OrderShipping AS TRANSFORM Count(*)
  SELECT Format(OrderDate, "mmm") AS Ordered
  FROM Orders WHERE OrderDate >= #5/1/2024#
  GROUP BY Format(OrderDate, "mmm")
  PIVOT Format(ShippedDate, "mmm");
SELECT * FROM OrderShipping;
--
-- Addresses in the UK and Ireland, customers and suppliers together.
SELECT CompanyName, City, Country, "Customer" AS Kind FROM Customers WHERE Country IN ("UK", "Ireland")
  UNION SELECT CompanyName, City, Country, "Supplier" FROM Suppliers WHERE Country <> "Germany"
  ORDER BY Country, City, CompanyName;
--
-- Subqueries: products never ordered; customers without an order since
-- April; products dearer than the average of their category; the last
-- order of each Italian customer; orders worth three times the average.
SELECT ProductID, ProductName FROM Products WHERE ProductID NOT IN (SELECT ProductID FROM OrderDetails);
SELECT c.CustomerID, c.CompanyName FROM Customers AS c
  WHERE NOT EXISTS (SELECT * FROM Orders AS o WHERE o.CustomerID = c.CustomerID AND o.OrderDate >= #4/1/2024#)
  ORDER BY c.CustomerID;
SELECT p.ProductName, p.UnitPrice FROM Products AS p
  WHERE p.CategoryID IN (1, 3) AND p.UnitPrice > (SELECT Avg(q.UnitPrice) FROM Products AS q WHERE q.CategoryID = p.CategoryID)
  ORDER BY p.ProductName;
SELECT c.CompanyName, (SELECT Max(o.OrderDate) FROM Orders AS o WHERE o.CustomerID = c.CustomerID) AS LastOrder
  FROM Customers AS c WHERE c.Country = "Italy" ORDER BY c.CompanyName;
SELECT OrderID, Goods FROM OrderTotals WHERE Goods > 3 * (SELECT Avg(Goods) FROM OrderTotals) ORDER BY OrderID;
--
-- Dropping. A table that others refer to stays; a dropped query is gone,
-- and the queries built below it still work; a query whose table was
-- dropped fails when it is used.
CREATE VIEW SupplierList AS SELECT CompanyName, Country FROM Suppliers;
DROP TABLE Customers;
DROP VIEW CustomerRevenue;
SELECT * FROM CustomerRevenue;
SELECT Count(*) AS Invoices, Sum(Invoice) AS Invoiced FROM OrderInvoices;
DROP TABLE Suppliers;
SELECT * FROM SupplierList;
DROP VIEW SupplierList;
DROP VIEW SupplierList;
SELECT Name FROM MSysObjects WHERE Type = 5 AND Flags = 0 ORDER BY Name;
