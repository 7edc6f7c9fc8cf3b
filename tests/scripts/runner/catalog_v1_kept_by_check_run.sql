-- A run that keeps nothing (-n) does not upgrade a file of catalog version 1.
INSERT INTO Customers (Name) VALUES ("Dee");
SELECT Name FROM Customers;
