-- A file of catalog version 1 is read as it is; the first statement that
-- writes it upgrades its catalog (to version 3, its CURRENCY amounts become
-- counts of ten-thousandths), and everything it held stays.
SELECT * FROM Customers;
SELECT * FROM BigOrders;
INSERT INTO Customers (Name) VALUES ("Dee");
SELECT * FROM Customers;
INSERT INTO Orders VALUES (3, 9, 1);
