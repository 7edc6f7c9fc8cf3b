-- DDL as Access exports it: brackets everywhere, AUTOINCREMENT keys named
-- PrimaryKey, keywords as names, indexes after the tables and the relations
-- added last with ALTER TABLE.
CREATE TABLE [Categories] (
  [CategoryID] AUTOINCREMENT,
  [CategoryName] VARCHAR (15) NOT NULL,
  [Description] LONGTEXT,
  [Picture] LONGBINARY,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([CategoryID])
);
CREATE UNIQUE INDEX [CategoryName] ON [Categories] ([CategoryName]);
CREATE TABLE [Products] (
  [ProductID] AUTOINCREMENT,
  [ProductName] VARCHAR (40) NOT NULL,
  [CategoryID] INTEGER,
  [QuantityPerUnit] VARCHAR (20),
  [UnitPrice] CURRENCY DEFAULT 0,
  [UnitsInStock] SMALLINT DEFAULT 0,
  [Discontinued] BIT NOT NULL,
  [Date] DATETIME,
  [Order] LONG,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([ProductID])
);
CREATE INDEX [CategoriesProducts] ON [Products] ([CategoryID]);
CREATE INDEX [ProductName] ON [Products] ([ProductName]);
CREATE TABLE [Order Details] (
  [OrderID] INTEGER NOT NULL,
  [ProductID] INTEGER NOT NULL,
  [UnitPrice] CURRENCY NOT NULL DEFAULT 0,
  [Quantity] SMALLINT NOT NULL DEFAULT 1,
  [Discount] REAL NOT NULL DEFAULT 0,
  CONSTRAINT [PrimaryKey] PRIMARY KEY ([OrderID], [ProductID])
);
INSERT INTO [Categories] ([CategoryName], [Description]) VALUES ('Beverages', 'Soft drinks, coffees, teas, beers, and ales');
INSERT INTO [Categories] ([CategoryName], [Description]) VALUES ('Condiments', 'Sweet and savory sauces');
INSERT INTO [Products] ([ProductName], [CategoryID], [QuantityPerUnit], [UnitPrice], [UnitsInStock], [Discontinued], [Date], [Order])
  VALUES ('Chai', 1, '10 boxes x 20 bags', 18, 39, False, #1/15/2000#, 1);
INSERT INTO [Products] ([ProductName], [CategoryID], [Discontinued]) VALUES ('Aniseed Syrup', 2, True);
INSERT INTO [Order Details] ([OrderID], [ProductID], [UnitPrice]) VALUES (10248, 1, 14.4);
INSERT INTO [Order Details] ([OrderID], [ProductID], [UnitPrice], [Quantity], [Discount]) VALUES (10248, 2, 8, 10, 0.05);
ALTER TABLE [Products] ADD CONSTRAINT [CategoriesProducts] FOREIGN KEY ([CategoryID]) REFERENCES [Categories] ([CategoryID]);
ALTER TABLE [Order Details] ADD CONSTRAINT [ProductsOrder Details] FOREIGN KEY ([ProductID]) REFERENCES [Products] ([ProductID]);
SELECT [c].[CategoryName], [p].[ProductName], [p].[UnitPrice], [p].[UnitsInStock], [p].[Discontinued], [p].[Date], [p].[Order]
  FROM [Categories] AS [c] INNER JOIN [Products] AS [p] ON [c].[CategoryID] = [p].[CategoryID]
  ORDER BY [p].[ProductName];
SELECT [OrderID], [ProductID], [UnitPrice] * [Quantity] * (1 - [Discount]) AS [Total] FROM [Order Details];
-- The relations hold: no product of a missing category, no category dropped
-- while products use it.
INSERT INTO [Products] ([ProductName], [CategoryID], [Discontinued]) VALUES ('Lost', 9, False);
DELETE FROM [Categories] WHERE [CategoryName] = 'Beverages';
SELECT szRelationship, szObject, szReferencedObject FROM MSysRelationships ORDER BY szRelationship;
