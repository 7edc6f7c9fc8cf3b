-- Northwind, the classic Jet 3 sample: its tables with their record counts,
-- and its saved queries used as tables, each giving the rows its tables
-- imply: joins, DISTINCTROW, TOP, subqueries, UNION, grouping over other
-- queries, a crosstab, and the queries that need parameter values.
-- "Alphabetical List of Products" compares with No, which Jet reads as
-- False (and Yes as True) where no field bears the name.
SELECT Name FROM MSysObjects WHERE Type = 1 AND Flags = 0 ORDER BY Name;
SELECT Count(*) AS OrderLines, Sum(Quantity) AS Units FROM [Order Details];
SELECT Count(*) AS Orders, Min(OrderDate) AS First, Max(OrderDate) AS Last FROM Orders;
SELECT Count(*) AS Customers FROM Customers;
SELECT CompanyName, City FROM Customers WHERE Country = "Venezuela" ORDER BY CompanyName;
SELECT * FROM [Ten Most Expensive Products];
SELECT * FROM [Category Sales for 1995] ORDER BY CategoryName;
SELECT * FROM [Products Above Average Price];
SELECT TOP 5 * FROM [Customers and Suppliers by City];
SELECT Count(*) AS Products FROM [Alphabetical List of Products];
SELECT Count(*) AS Lines, Sum(ExtendedPrice) AS Total FROM [Order Details Extended];
SELECT TOP 3 * FROM [Sales Totals by Amount] ORDER BY SaleAmount DESC;
SELECT TOP 4 * FROM [Quarterly Orders by Product] ORDER BY ProductName, CustomerID;
SELECT Count(*) AS Invoices FROM Invoices;
SELECT * FROM [Employee Sales by Country];
SELECT * FROM [Sales by Year];
SELECT * FROM [Invoices Filter];
-- The relations, with their cascades, and the handlers' checks.
SELECT szRelationship, grbit FROM MSysRelationships ORDER BY szRelationship;
CREATE TABLE Orders (x LONG);
DROP VIEW Invoices;
