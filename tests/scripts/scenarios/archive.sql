-- Moving old orders to an archive file: the file name and the cut-off date
-- come from the command line (-mARCHIVE=... -mBEFORE=...). The orders go
-- first and their lines after them, since the archive relates them too,
-- each copy checked by a count of the archive; then they are deleted here,
-- lines first. Copying the same orders again fails on the archive's key
-- and copies nothing. The listings compare both files. Runs on the database that shop.sql builds.
INSERT INTO Orders IN "%ARCHIVE%" SELECT * FROM Orders WHERE OrderDate < #%BEFORE%#;
SELECT Count(*) AS ArchivedOrders FROM Orders IN "%ARCHIVE%";
INSERT INTO OrderDetails IN "%ARCHIVE%"
  SELECT d.* FROM OrderDetails AS d INNER JOIN Orders AS o ON d.OrderID = o.OrderID
  WHERE o.OrderDate < #%BEFORE%#;
SELECT Count(*) AS ArchivedLines FROM OrderDetails IN "%ARCHIVE%";
INSERT INTO Orders IN "%ARCHIVE%" SELECT * FROM Orders WHERE OrderDate < #%BEFORE%#;
SELECT Count(*) AS ArchivedOrders FROM Orders IN "%ARCHIVE%";
DELETE FROM OrderDetails WHERE OrderID IN (SELECT OrderID FROM Orders WHERE OrderDate < #%BEFORE%#);
DELETE FROM Orders WHERE OrderDate < #%BEFORE%#;
--
-- What each file holds now, month by month and in all.
SELECT "archive" AS Kept, Format(OrderDate, "yyyy-mm") AS Period, Count(*) AS Orders, Sum(Freight) AS Freight
  FROM Orders IN "%ARCHIVE%" GROUP BY Format(OrderDate, "yyyy-mm")
  UNION ALL SELECT "current", Format(OrderDate, "yyyy-mm"), Count(*), Sum(Freight)
  FROM Orders GROUP BY Format(OrderDate, "yyyy-mm")
  ORDER BY Period;
SELECT Count(*) AS Lines, Sum(Quantity) AS Units, Sum(UnitPrice * Quantity) AS Goods FROM OrderDetails IN "%ARCHIVE%";
SELECT Count(*) AS Lines, Sum(Quantity) AS Units, Sum(UnitPrice * Quantity) AS Goods FROM OrderDetails;
SELECT TOP 3 OrderID, CustomerID, OrderDate, ShippedDate, Freight FROM Orders IN "%ARCHIVE%" ORDER BY OrderDate DESC;
--
-- A misspelt file name fails and says which file.
SELECT Count(*) FROM Orders IN "archiv.mdb";
