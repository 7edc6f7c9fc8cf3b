-- The rules of a file stay with it: a later run enforces its CHECK
-- constraints, cascades and defaults.
INSERT INTO Accounts (Owner, Balance) VALUES ('Neg', -1);
INSERT INTO Accounts (Owner) VALUES ('Dee');
DELETE FROM Customers WHERE Code = 'A';
SELECT * FROM Accounts;
SELECT * FROM Orders;
