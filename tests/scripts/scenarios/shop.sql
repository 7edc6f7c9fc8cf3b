-- A garden shop's order database, built from scratch and then reported on:
-- categories, products, customers, orders and order lines, with primary
-- keys, unique indexes and relations, a few hundred records, and the
-- listings its staff run every month.
--
-- Schema. Order lines have a key of two fields; every foreign key is a
-- relation that the engine enforces.
CREATE TABLE Categories (CategoryID LONG CONSTRAINT pkCategories PRIMARY KEY,
  CategoryName TEXT(15) NOT NULL CONSTRAINT uqCategoryName UNIQUE,
  Description MEMO);
CREATE TABLE Customers (CustomerID TEXT(5) CONSTRAINT pkCustomers PRIMARY KEY,
  CompanyName TEXT(40) NOT NULL, ContactName TEXT(30), City TEXT(15),
  Country TEXT(15), Phone TEXT(24));
CREATE UNIQUE INDEX ixCompanyName ON Customers (CompanyName);
CREATE TABLE Products (ProductID COUNTER CONSTRAINT pkProducts PRIMARY KEY,
  ProductName TEXT(40) NOT NULL,
  CategoryID LONG CONSTRAINT fkProductsCategories REFERENCES Categories (CategoryID),
  UnitPrice CURRENCY NOT NULL, UnitsInStock SHORT, Discontinued BIT);
CREATE UNIQUE INDEX ixProductName ON Products (ProductName);
CREATE TABLE Orders (OrderID LONG CONSTRAINT pkOrders PRIMARY KEY,
  CustomerID TEXT(5) NOT NULL CONSTRAINT fkOrdersCustomers REFERENCES Customers (CustomerID),
  OrderDate DATETIME NOT NULL, ShippedDate DATETIME, Freight CURRENCY);
CREATE INDEX ixOrderDate ON Orders (OrderDate);
CREATE TABLE OrderDetails (OrderID LONG CONSTRAINT fkDetailsOrders REFERENCES Orders (OrderID),
  ProductID LONG CONSTRAINT fkDetailsProducts REFERENCES Products,
  UnitPrice CURRENCY NOT NULL, Quantity SHORT NOT NULL,
  CONSTRAINT pkOrderDetails PRIMARY KEY (OrderID, ProductID));
--
-- Data: products are numbered by their COUNTER in the order inserted.
INSERT INTO Categories VALUES (1, "Tools", "Hand tools and blades");
INSERT INTO Categories VALUES (2, "Seeds", "Vegetable and flower seeds");
INSERT INTO Categories VALUES (3, "Plants", "Potted plants and trees");
INSERT INTO Categories VALUES (4, "Soil", "Soil, compost and mulch");
INSERT INTO Categories VALUES (5, "Watering", "Cans, hoses and sprinklers");
INSERT INTO Categories VALUES (6, "Furniture", "Benches, chairs and shade");
INSERT INTO Customers VALUES ("ALPEN", "Alpengarten GmbH", "Inge Vogel", "Munich", "Germany", "089 5521");
INSERT INTO Customers VALUES ("BLOOM", "Bloom & Co", "Sarah Price", "London", "UK", "020 7946 0011");
INSERT INTO Customers VALUES ("BOSCH", "Boschhof", "Karl Brenner", "Hamburg", "Germany", Null);
INSERT INTO Customers VALUES ("CASCA", "Cascais Jardins", "Rui Matos", "Lisbon", "Portugal", "21 340 1122");
INSERT INTO Customers VALUES ("DELTA", "Delta Nurseries", "Tom Hale", "Leeds", "UK", "0113 496 0120");
INSERT INTO Customers VALUES ("ECOVE", "Ecoverde", "Lucia Romano", "Milan", "Italy", "02 8845 1200");
INSERT INTO Customers VALUES ("FLORA", "Flora Lund", "Erik Lund", "Oslo", "Norway", "22 11 45 67");
INSERT INTO Customers VALUES ("GREEN", "Green Fingers Ltd", "Amy Walsh", "Dublin", "Ireland", Null);
INSERT INTO Customers VALUES ("HORTI", "Hortus Lyon", "Claire Dubois", "Lyon", "France", "04 72 10 20 30");
INSERT INTO Customers VALUES ("IVYHO", "Ivy House", "Ben Carter", "London", "UK", "020 7946 0457");
INSERT INTO Customers VALUES ("JARDI", "Jardinería Sol", "Pablo Ruiz", "Seville", "Spain", "954 22 11 00");
INSERT INTO Customers VALUES ("KOKOS", "Kokos Tuin", "Anouk de Vries", "Utrecht", "Netherlands", "030 231 4455");
INSERT INTO Customers VALUES ("LINDE", "Lindenhof", "Maria Huber", "Vienna", "Austria", "01 512 3344");
INSERT INTO Customers VALUES ("MOSSY", "Mossy Stone", "Owen Price", "Cardiff", "UK", Null);
INSERT INTO Customers VALUES ("NORDG", "Nordgarten", "Jens Olsen", "Aarhus", "Denmark", "86 12 34 56");
INSERT INTO Customers VALUES ("OLIVA", "Oliva Verde", "Marco Bianchi", "Rome", "Italy", "06 4470 1234");
INSERT INTO Customers VALUES ("PETAL", "Petal Pushers", "Grace Kim", "Manchester", "UK", "0161 496 0789");
INSERT INTO Customers VALUES ("QUINT", "Quinta Flores", "Ana Sousa", "Porto", "Portugal", Null);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Garden Spade", 1, 24.95, 14, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Pruning Shears", 1, 18.5, 30, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Hand Trowel", 1, 7.25, 52, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Leaf Rake", 1, 15.99, 9, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Tomato Seeds", 2, 2.49, 120, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Basil Seeds", 2, 1.99, 85, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Sunflower Seeds", 2, 2.25, 64, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Carrot Seeds", 2, 1.75, 0, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Lettuce Seeds", 2, 1.5, 47, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Lavender Plant", 3, 6.5, 40, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Rosemary Plant", 3, 5.75, 22, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Climbing Rose", 3, 19.9, 11, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Apple Tree", 3, 45, 6, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Potting Soil 40L", 4, 8.99, 75, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Compost 50L", 4, 6.49, 60, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Bark Mulch", 4, 4.95, 33, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Seed Compost", 4, 5.25, 28, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Watering Can", 5, 12.5, 18, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Garden Hose 25m", 5, 29.95, 12, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Hose Reel", 5, 54, 4, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Sprinkler", 5, 16.75, 20, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Teak Bench", 6, 189, 3, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Folding Chair", 6, 34.5, 16, False);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Parasol", 6, 79.95, 0, True);
INSERT INTO Products (ProductName, CategoryID, UnitPrice, UnitsInStock, Discontinued) VALUES ("Hammock", 6, 64, 2, True);
INSERT INTO Orders VALUES (1001, "BLOOM", #1/2/2024#, #1/5/2024#, 19.63);
INSERT INTO Orders VALUES (1002, "HORTI", #1/5/2024#, #1/7/2024#, 23.58);
INSERT INTO Orders VALUES (1003, "LINDE", #1/6/2024#, #1/10/2024#, 19.33);
INSERT INTO Orders VALUES (1004, "CASCA", #1/7/2024#, #1/11/2024#, 26.25);
INSERT INTO Orders VALUES (1005, "FLORA", #1/9/2024#, #1/12/2024#, 32.38);
INSERT INTO Orders VALUES (1006, "KOKOS", #1/11/2024#, #1/16/2024#, 20.56);
INSERT INTO Orders VALUES (1007, "BOSCH", #1/12/2024#, #1/17/2024#, 28.56);
INSERT INTO Orders VALUES (1008, "LINDE", #1/15/2024#, #1/20/2024#, 30.56);
INSERT INTO Orders VALUES (1009, "LINDE", #1/16/2024#, #1/21/2024#, 17.13);
INSERT INTO Orders VALUES (1010, "PETAL", #1/18/2024#, #1/19/2024#, 6.57);
INSERT INTO Orders VALUES (1011, "BOSCH", #1/19/2024#, #1/23/2024#, 27.38);
INSERT INTO Orders VALUES (1012, "BLOOM", #1/20/2024#, #1/24/2024#, 7.94);
INSERT INTO Orders VALUES (1013, "BLOOM", #1/21/2024#, #1/23/2024#, 27.28);
INSERT INTO Orders VALUES (1014, "OLIVA", #1/23/2024#, #1/24/2024#, 17.70);
INSERT INTO Orders VALUES (1015, "BOSCH", #1/24/2024#, #1/28/2024#, 13.77);
INSERT INTO Orders VALUES (1016, "DELTA", #1/25/2024#, #1/27/2024#, 20.39);
INSERT INTO Orders VALUES (1017, "JARDI", #1/28/2024#, #1/29/2024#, 23.04);
INSERT INTO Orders VALUES (1018, "ALPEN", #1/30/2024#, #2/2/2024#, 35.70);
INSERT INTO Orders VALUES (1019, "FLORA", #1/31/2024#, #2/4/2024#, 39.72);
INSERT INTO Orders VALUES (1020, "OLIVA", #2/3/2024#, #2/8/2024#, 37.58);
INSERT INTO Orders VALUES (1021, "CASCA", #2/4/2024#, #2/6/2024#, 8.12);
INSERT INTO Orders VALUES (1022, "IVYHO", #2/5/2024#, #2/10/2024#, 29.66);
INSERT INTO Orders VALUES (1023, "CASCA", #2/8/2024#, #2/13/2024#, 34.98);
INSERT INTO Orders VALUES (1024, "LINDE", #2/11/2024#, #2/13/2024#, 40.96);
INSERT INTO Orders VALUES (1025, "CASCA", #2/12/2024#, #2/16/2024#, 27.89);
INSERT INTO Orders VALUES (1026, "HORTI", #2/13/2024#, #2/15/2024#, 32.80);
INSERT INTO Orders VALUES (1027, "KOKOS", #2/16/2024#, #2/21/2024#, 17.05);
INSERT INTO Orders VALUES (1028, "HORTI", #2/19/2024#, #2/20/2024#, 11.50);
INSERT INTO Orders VALUES (1029, "ECOVE", #2/21/2024#, #2/22/2024#, 12.90);
INSERT INTO Orders VALUES (1030, "OLIVA", #2/23/2024#, #2/25/2024#, 13.75);
INSERT INTO Orders VALUES (1031, "GREEN", #2/25/2024#, #3/1/2024#, 22.53);
INSERT INTO Orders VALUES (1032, "JARDI", #2/27/2024#, #2/29/2024#, 17.68);
INSERT INTO Orders VALUES (1033, "LINDE", #2/28/2024#, #3/2/2024#, 28.74);
INSERT INTO Orders VALUES (1034, "LINDE", #3/1/2024#, #3/6/2024#, 20.96);
INSERT INTO Orders VALUES (1035, "OLIVA", #3/4/2024#, #3/7/2024#, 14.20);
INSERT INTO Orders VALUES (1036, "CASCA", #3/5/2024#, #3/6/2024#, 17.33);
INSERT INTO Orders VALUES (1037, "OLIVA", #3/8/2024#, #3/9/2024#, 36.41);
INSERT INTO Orders VALUES (1038, "HORTI", #3/10/2024#, #3/12/2024#, 32.10);
INSERT INTO Orders VALUES (1039, "ECOVE", #3/12/2024#, #3/14/2024#, 33.28);
INSERT INTO Orders VALUES (1040, "GREEN", #3/15/2024#, #3/19/2024#, 11.85);
INSERT INTO Orders VALUES (1041, "DELTA", #3/18/2024#, #3/20/2024#, 26.22);
INSERT INTO Orders VALUES (1042, "JARDI", #3/20/2024#, #3/22/2024#, 28.78);
INSERT INTO Orders VALUES (1043, "GREEN", #3/23/2024#, #3/27/2024#, 26.12);
INSERT INTO Orders VALUES (1044, "BOSCH", #3/26/2024#, #3/31/2024#, 40.30);
INSERT INTO Orders VALUES (1045, "OLIVA", #3/29/2024#, #4/1/2024#, 6.15);
INSERT INTO Orders VALUES (1046, "JARDI", #3/30/2024#, #4/4/2024#, 44.91);
INSERT INTO Orders VALUES (1047, "NORDG", #4/2/2024#, #4/7/2024#, 14.87);
INSERT INTO Orders VALUES (1048, "GREEN", #4/3/2024#, #4/8/2024#, 10.86);
INSERT INTO Orders VALUES (1049, "LINDE", #4/6/2024#, #4/11/2024#, 37.92);
INSERT INTO Orders VALUES (1050, "LINDE", #4/7/2024#, #4/11/2024#, 19.41);
INSERT INTO Orders VALUES (1051, "NORDG", #4/8/2024#, #4/12/2024#, 37.60);
INSERT INTO Orders VALUES (1052, "GREEN", #4/11/2024#, #4/15/2024#, 24.34);
INSERT INTO Orders VALUES (1053, "LINDE", #4/13/2024#, #4/18/2024#, 30.87);
INSERT INTO Orders VALUES (1054, "ALPEN", #4/14/2024#, #4/19/2024#, 7.20);
INSERT INTO Orders VALUES (1055, "OLIVA", #4/15/2024#, #4/19/2024#, 16.44);
INSERT INTO Orders VALUES (1056, "BLOOM", #4/17/2024#, #4/20/2024#, 38.40);
INSERT INTO Orders VALUES (1057, "IVYHO", #4/19/2024#, #4/20/2024#, 10.03);
INSERT INTO Orders VALUES (1058, "ECOVE", #4/21/2024#, #4/23/2024#, 31.65);
INSERT INTO Orders VALUES (1059, "ALPEN", #4/23/2024#, #4/25/2024#, 13.46);
INSERT INTO Orders VALUES (1060, "IVYHO", #4/24/2024#, #4/29/2024#, 43.06);
INSERT INTO Orders VALUES (1061, "LINDE", #4/26/2024#, #4/30/2024#, 8.95);
INSERT INTO Orders VALUES (1062, "OLIVA", #4/28/2024#, #5/1/2024#, 6.69);
INSERT INTO Orders VALUES (1063, "FLORA", #4/30/2024#, #5/5/2024#, 21.75);
INSERT INTO Orders VALUES (1064, "IVYHO", #5/3/2024#, #5/8/2024#, 40.12);
INSERT INTO Orders VALUES (1065, "BLOOM", #5/5/2024#, #5/10/2024#, 33.77);
INSERT INTO Orders VALUES (1066, "GREEN", #5/8/2024#, #5/13/2024#, 29.42);
INSERT INTO Orders VALUES (1067, "GREEN", #5/9/2024#, #5/14/2024#, 11.30);
INSERT INTO Orders VALUES (1068, "FLORA", #5/10/2024#, #5/14/2024#, 17.94);
INSERT INTO Orders VALUES (1069, "FLORA", #5/11/2024#, #5/15/2024#, 8.42);
INSERT INTO Orders VALUES (1070, "DELTA", #5/12/2024#, #5/16/2024#, 9.20);
INSERT INTO Orders VALUES (1071, "PETAL", #5/14/2024#, #5/16/2024#, 43.42);
INSERT INTO Orders VALUES (1072, "OLIVA", #5/16/2024#, #5/18/2024#, 21.73);
INSERT INTO Orders VALUES (1073, "IVYHO", #5/17/2024#, #5/22/2024#, 8.08);
INSERT INTO Orders VALUES (1074, "HORTI", #5/20/2024#, #5/23/2024#, 16.23);
INSERT INTO Orders VALUES (1075, "NORDG", #5/23/2024#, #5/28/2024#, 10.63);
INSERT INTO Orders VALUES (1076, "FLORA", #5/24/2024#, #5/29/2024#, 43.64);
INSERT INTO Orders VALUES (1077, "BOSCH", #5/25/2024#, #5/27/2024#, 24.23);
INSERT INTO Orders VALUES (1078, "ECOVE", #5/28/2024#, #5/31/2024#, 38.45);
INSERT INTO Orders VALUES (1079, "LINDE", #5/31/2024#, #6/1/2024#, 21.08);
INSERT INTO Orders VALUES (1080, "OLIVA", #6/2/2024#, #6/4/2024#, 8.96);
INSERT INTO Orders VALUES (1081, "HORTI", #6/3/2024#, #6/7/2024#, 5.40);
INSERT INTO Orders VALUES (1082, "PETAL", #6/4/2024#, #6/8/2024#, 27.15);
INSERT INTO Orders VALUES (1083, "ECOVE", #6/7/2024#, #6/10/2024#, 26.71);
INSERT INTO Orders VALUES (1084, "IVYHO", #6/10/2024#, #6/12/2024#, 41.96);
INSERT INTO Orders VALUES (1085, "CASCA", #6/12/2024#, Null, 42.02);
INSERT INTO Orders VALUES (1086, "KOKOS", #6/14/2024#, Null, 33.97);
INSERT INTO Orders VALUES (1087, "GREEN", #6/17/2024#, Null, 7.25);
INSERT INTO Orders VALUES (1088, "ALPEN", #6/18/2024#, Null, 36.05);
INSERT INTO Orders VALUES (1089, "JARDI", #6/19/2024#, Null, 43.36);
INSERT INTO Orders VALUES (1090, "OLIVA", #6/22/2024#, Null, 43.30);
INSERT INTO OrderDetails VALUES (1001, 17, 5.25, 9);
INSERT INTO OrderDetails VALUES (1001, 6, 1.99, 5);
INSERT INTO OrderDetails VALUES (1001, 5, 2.49, 30);
INSERT INTO OrderDetails VALUES (1002, 9, 1.5, 15);
INSERT INTO OrderDetails VALUES (1002, 16, 4.95, 4);
INSERT INTO OrderDetails VALUES (1002, 17, 5.25, 2);
INSERT INTO OrderDetails VALUES (1002, 23, 34.5, 6);
INSERT INTO OrderDetails VALUES (1003, 15, 6.49, 3);
INSERT INTO OrderDetails VALUES (1004, 9, 1.5, 30);
INSERT INTO OrderDetails VALUES (1004, 18, 12.5, 9);
INSERT INTO OrderDetails VALUES (1004, 16, 4.95, 2);
INSERT INTO OrderDetails VALUES (1005, 25, 64, 12);
INSERT INTO OrderDetails VALUES (1005, 13, 45, 5);
INSERT INTO OrderDetails VALUES (1005, 21, 16.75, 3);
INSERT INTO OrderDetails VALUES (1006, 20, 54, 4);
INSERT INTO OrderDetails VALUES (1006, 5, 2.49, 15);
INSERT INTO OrderDetails VALUES (1007, 10, 6.5, 9);
INSERT INTO OrderDetails VALUES (1008, 11, 5.75, 9);
INSERT INTO OrderDetails VALUES (1008, 1, 24.95, 9);
INSERT INTO OrderDetails VALUES (1008, 21, 16.75, 1);
INSERT INTO OrderDetails VALUES (1009, 5, 2.49, 25);
INSERT INTO OrderDetails VALUES (1009, 11, 5.75, 6);
INSERT INTO OrderDetails VALUES (1010, 23, 34.5, 1);
INSERT INTO OrderDetails VALUES (1010, 18, 12.5, 7);
INSERT INTO OrderDetails VALUES (1010, 4, 15.99, 8);
INSERT INTO OrderDetails VALUES (1011, 19, 29.95, 5);
INSERT INTO OrderDetails VALUES (1011, 24, 79.95, 8);
INSERT INTO OrderDetails VALUES (1012, 22, 189, 1);
INSERT INTO OrderDetails VALUES (1012, 11, 5.75, 10);
INSERT INTO OrderDetails VALUES (1012, 18, 12.5, 6);
INSERT INTO OrderDetails VALUES (1012, 6, 1.99, 15);
INSERT INTO OrderDetails VALUES (1013, 10, 6.5, 7);
INSERT INTO OrderDetails VALUES (1014, 19, 29.95, 8);
INSERT INTO OrderDetails VALUES (1014, 9, 1.5, 20);
INSERT INTO OrderDetails VALUES (1014, 10, 6.5, 4);
INSERT INTO OrderDetails VALUES (1014, 20, 54, 5);
INSERT INTO OrderDetails VALUES (1015, 25, 64, 2);
INSERT INTO OrderDetails VALUES (1015, 20, 54, 9);
INSERT INTO OrderDetails VALUES (1016, 9, 1.5, 5);
INSERT INTO OrderDetails VALUES (1016, 11, 5.75, 10);
INSERT INTO OrderDetails VALUES (1016, 13, 45, 12);
INSERT INTO OrderDetails VALUES (1016, 17, 5.25, 11);
INSERT INTO OrderDetails VALUES (1017, 9, 1.5, 5);
INSERT INTO OrderDetails VALUES (1017, 23, 34.5, 10);
INSERT INTO OrderDetails VALUES (1017, 19, 29.95, 9);
INSERT INTO OrderDetails VALUES (1017, 16, 4.95, 3);
INSERT INTO OrderDetails VALUES (1018, 16, 4.95, 3);
INSERT INTO OrderDetails VALUES (1018, 1, 24.95, 4);
INSERT INTO OrderDetails VALUES (1018, 25, 64, 7);
INSERT INTO OrderDetails VALUES (1019, 15, 6.49, 8);
INSERT INTO OrderDetails VALUES (1019, 22, 189, 10);
INSERT INTO OrderDetails VALUES (1019, 2, 18.5, 8);
INSERT INTO OrderDetails VALUES (1020, 20, 54, 11);
INSERT INTO OrderDetails VALUES (1021, 9, 1.5, 20);
INSERT INTO OrderDetails VALUES (1021, 6, 1.99, 5);
INSERT INTO OrderDetails VALUES (1021, 25, 64, 6);
INSERT INTO OrderDetails VALUES (1021, 22, 189, 7);
INSERT INTO OrderDetails VALUES (1022, 23, 34.5, 7);
INSERT INTO OrderDetails VALUES (1022, 6, 1.99, 10);
INSERT INTO OrderDetails VALUES (1023, 3, 7.25, 9);
INSERT INTO OrderDetails VALUES (1024, 1, 24.95, 10);
INSERT INTO OrderDetails VALUES (1025, 11, 5.75, 12);
INSERT INTO OrderDetails VALUES (1025, 12, 19.9, 7);
INSERT INTO OrderDetails VALUES (1025, 22, 189, 6);
INSERT INTO OrderDetails VALUES (1025, 10, 6.5, 4);
INSERT INTO OrderDetails VALUES (1026, 16, 4.95, 10);
INSERT INTO OrderDetails VALUES (1026, 10, 6.5, 1);
INSERT INTO OrderDetails VALUES (1026, 22, 189, 5);
INSERT INTO OrderDetails VALUES (1026, 9, 1.5, 25);
INSERT INTO OrderDetails VALUES (1027, 25, 64, 3);
INSERT INTO OrderDetails VALUES (1027, 13, 45, 10);
INSERT INTO OrderDetails VALUES (1027, 15, 6.49, 6);
INSERT INTO OrderDetails VALUES (1028, 20, 54, 12);
INSERT INTO OrderDetails VALUES (1028, 3, 7.25, 1);
INSERT INTO OrderDetails VALUES (1029, 3, 7.25, 8);
INSERT INTO OrderDetails VALUES (1029, 5, 2.49, 10);
INSERT INTO OrderDetails VALUES (1030, 15, 6.49, 6);
INSERT INTO OrderDetails VALUES (1031, 21, 16.75, 7);
INSERT INTO OrderDetails VALUES (1031, 19, 29.95, 11);
INSERT INTO OrderDetails VALUES (1032, 24, 79.95, 4);
INSERT INTO OrderDetails VALUES (1032, 2, 18.5, 6);
INSERT INTO OrderDetails VALUES (1032, 23, 34.5, 8);
INSERT INTO OrderDetails VALUES (1032, 18, 12.5, 8);
INSERT INTO OrderDetails VALUES (1033, 20, 54, 4);
INSERT INTO OrderDetails VALUES (1033, 12, 19.9, 8);
INSERT INTO OrderDetails VALUES (1033, 11, 5.75, 12);
INSERT INTO OrderDetails VALUES (1033, 18, 12.5, 6);
INSERT INTO OrderDetails VALUES (1034, 15, 6.49, 4);
INSERT INTO OrderDetails VALUES (1035, 19, 29.95, 10);
INSERT INTO OrderDetails VALUES (1036, 6, 1.99, 30);
INSERT INTO OrderDetails VALUES (1036, 15, 6.49, 3);
INSERT INTO OrderDetails VALUES (1036, 8, 1.75, 20);
INSERT INTO OrderDetails VALUES (1037, 13, 45, 2);
INSERT INTO OrderDetails VALUES (1037, 6, 1.99, 20);
INSERT INTO OrderDetails VALUES (1038, 2, 18.5, 11);
INSERT INTO OrderDetails VALUES (1038, 20, 54, 5);
INSERT INTO OrderDetails VALUES (1039, 20, 54, 8);
INSERT INTO OrderDetails VALUES (1039, 1, 24.95, 5);
INSERT INTO OrderDetails VALUES (1039, 7, 2.25, 20);
INSERT INTO OrderDetails VALUES (1039, 19, 29.95, 2);
INSERT INTO OrderDetails VALUES (1040, 12, 19.9, 1);
INSERT INTO OrderDetails VALUES (1040, 8, 1.75, 15);
INSERT INTO OrderDetails VALUES (1040, 13, 45, 7);
INSERT INTO OrderDetails VALUES (1041, 14, 8.99, 8);
INSERT INTO OrderDetails VALUES (1041, 2, 18.5, 12);
INSERT INTO OrderDetails VALUES (1041, 21, 16.75, 6);
INSERT INTO OrderDetails VALUES (1042, 5, 2.49, 30);
INSERT INTO OrderDetails VALUES (1043, 14, 8.99, 11);
INSERT INTO OrderDetails VALUES (1043, 13, 45, 3);
INSERT INTO OrderDetails VALUES (1043, 10, 6.5, 11);
INSERT INTO OrderDetails VALUES (1044, 3, 7.25, 10);
INSERT INTO OrderDetails VALUES (1044, 23, 34.5, 9);
INSERT INTO OrderDetails VALUES (1044, 11, 5.75, 6);
INSERT INTO OrderDetails VALUES (1045, 6, 1.99, 30);
INSERT INTO OrderDetails VALUES (1045, 8, 1.75, 5);
INSERT INTO OrderDetails VALUES (1045, 2, 18.5, 4);
INSERT INTO OrderDetails VALUES (1046, 9, 1.5, 20);
INSERT INTO OrderDetails VALUES (1046, 12, 19.9, 1);
INSERT INTO OrderDetails VALUES (1046, 18, 12.5, 4);
INSERT INTO OrderDetails VALUES (1046, 1, 24.95, 12);
INSERT INTO OrderDetails VALUES (1047, 11, 5.75, 8);
INSERT INTO OrderDetails VALUES (1048, 8, 1.75, 5);
INSERT INTO OrderDetails VALUES (1048, 12, 19.9, 5);
INSERT INTO OrderDetails VALUES (1049, 19, 29.95, 5);
INSERT INTO OrderDetails VALUES (1049, 1, 24.95, 5);
INSERT INTO OrderDetails VALUES (1049, 4, 15.99, 6);
INSERT INTO OrderDetails VALUES (1050, 1, 24.95, 12);
INSERT INTO OrderDetails VALUES (1051, 8, 1.75, 15);
INSERT INTO OrderDetails VALUES (1051, 21, 16.75, 9);
INSERT INTO OrderDetails VALUES (1052, 20, 54, 2);
INSERT INTO OrderDetails VALUES (1052, 21, 16.75, 10);
INSERT INTO OrderDetails VALUES (1053, 23, 34.5, 4);
INSERT INTO OrderDetails VALUES (1053, 11, 5.75, 10);
INSERT INTO OrderDetails VALUES (1054, 19, 29.95, 8);
INSERT INTO OrderDetails VALUES (1054, 7, 2.25, 25);
INSERT INTO OrderDetails VALUES (1054, 23, 34.5, 3);
INSERT INTO OrderDetails VALUES (1054, 15, 6.49, 8);
INSERT INTO OrderDetails VALUES (1055, 4, 15.99, 3);
INSERT INTO OrderDetails VALUES (1056, 2, 18.5, 4);
INSERT INTO OrderDetails VALUES (1056, 11, 5.75, 11);
INSERT INTO OrderDetails VALUES (1056, 13, 45, 2);
INSERT INTO OrderDetails VALUES (1057, 13, 45, 1);
INSERT INTO OrderDetails VALUES (1057, 15, 6.49, 1);
INSERT INTO OrderDetails VALUES (1058, 11, 5.75, 10);
INSERT INTO OrderDetails VALUES (1058, 14, 8.99, 4);
INSERT INTO OrderDetails VALUES (1058, 8, 1.75, 15);
INSERT INTO OrderDetails VALUES (1058, 13, 45, 6);
INSERT INTO OrderDetails VALUES (1059, 23, 34.5, 1);
INSERT INTO OrderDetails VALUES (1059, 8, 1.75, 15);
INSERT INTO OrderDetails VALUES (1059, 2, 18.5, 2);
INSERT INTO OrderDetails VALUES (1059, 10, 6.5, 10);
INSERT INTO OrderDetails VALUES (1060, 9, 1.5, 15);
INSERT INTO OrderDetails VALUES (1060, 3, 7.25, 8);
INSERT INTO OrderDetails VALUES (1060, 17, 5.25, 11);
INSERT INTO OrderDetails VALUES (1060, 2, 18.5, 5);
INSERT INTO OrderDetails VALUES (1061, 2, 18.5, 5);
INSERT INTO OrderDetails VALUES (1062, 15, 6.49, 12);
INSERT INTO OrderDetails VALUES (1062, 16, 4.95, 10);
INSERT INTO OrderDetails VALUES (1062, 10, 6.5, 2);
INSERT INTO OrderDetails VALUES (1063, 19, 29.95, 1);
INSERT INTO OrderDetails VALUES (1063, 5, 2.49, 20);
INSERT INTO OrderDetails VALUES (1064, 23, 34.5, 1);
INSERT INTO OrderDetails VALUES (1065, 15, 6.49, 1);
INSERT INTO OrderDetails VALUES (1066, 23, 34.5, 3);
INSERT INTO OrderDetails VALUES (1066, 20, 54, 5);
INSERT INTO OrderDetails VALUES (1066, 22, 189, 9);
INSERT INTO OrderDetails VALUES (1067, 4, 15.99, 1);
INSERT INTO OrderDetails VALUES (1068, 15, 6.49, 3);
INSERT INTO OrderDetails VALUES (1068, 6, 1.99, 20);
INSERT INTO OrderDetails VALUES (1069, 19, 29.95, 6);
INSERT INTO OrderDetails VALUES (1069, 5, 2.49, 15);
INSERT INTO OrderDetails VALUES (1070, 10, 6.5, 2);
INSERT INTO OrderDetails VALUES (1070, 17, 5.25, 5);
INSERT INTO OrderDetails VALUES (1070, 4, 15.99, 7);
INSERT INTO OrderDetails VALUES (1071, 6, 1.99, 25);
INSERT INTO OrderDetails VALUES (1072, 14, 8.99, 9);
INSERT INTO OrderDetails VALUES (1072, 20, 54, 2);
INSERT INTO OrderDetails VALUES (1072, 10, 6.5, 12);
INSERT INTO OrderDetails VALUES (1073, 20, 54, 8);
INSERT INTO OrderDetails VALUES (1073, 9, 1.5, 30);
INSERT INTO OrderDetails VALUES (1074, 19, 29.95, 6);
INSERT INTO OrderDetails VALUES (1074, 10, 6.5, 6);
INSERT INTO OrderDetails VALUES (1074, 21, 16.75, 5);
INSERT INTO OrderDetails VALUES (1075, 2, 18.5, 10);
INSERT INTO OrderDetails VALUES (1076, 4, 15.99, 4);
INSERT INTO OrderDetails VALUES (1077, 7, 2.25, 25);
INSERT INTO OrderDetails VALUES (1077, 11, 5.75, 1);
INSERT INTO OrderDetails VALUES (1077, 10, 6.5, 11);
INSERT INTO OrderDetails VALUES (1077, 15, 6.49, 4);
INSERT INTO OrderDetails VALUES (1078, 2, 18.5, 11);
INSERT INTO OrderDetails VALUES (1078, 12, 19.9, 12);
INSERT INTO OrderDetails VALUES (1078, 6, 1.99, 5);
INSERT INTO OrderDetails VALUES (1079, 3, 7.25, 11);
INSERT INTO OrderDetails VALUES (1079, 16, 4.95, 4);
INSERT INTO OrderDetails VALUES (1079, 17, 5.25, 11);
INSERT INTO OrderDetails VALUES (1079, 9, 1.5, 5);
INSERT INTO OrderDetails VALUES (1080, 23, 34.5, 2);
INSERT INTO OrderDetails VALUES (1080, 1, 24.95, 3);
INSERT INTO OrderDetails VALUES (1081, 21, 16.75, 7);
INSERT INTO OrderDetails VALUES (1082, 11, 5.75, 3);
INSERT INTO OrderDetails VALUES (1083, 2, 18.5, 7);
INSERT INTO OrderDetails VALUES (1084, 8, 1.75, 30);
INSERT INTO OrderDetails VALUES (1084, 15, 6.49, 10);
INSERT INTO OrderDetails VALUES (1084, 6, 1.99, 30);
INSERT INTO OrderDetails VALUES (1084, 20, 54, 7);
INSERT INTO OrderDetails VALUES (1085, 22, 189, 10);
INSERT INTO OrderDetails VALUES (1085, 8, 1.75, 25);
INSERT INTO OrderDetails VALUES (1086, 17, 5.25, 5);
INSERT INTO OrderDetails VALUES (1086, 1, 24.95, 4);
INSERT INTO OrderDetails VALUES (1087, 6, 1.99, 20);
INSERT INTO OrderDetails VALUES (1088, 11, 5.75, 12);
INSERT INTO OrderDetails VALUES (1089, 12, 19.9, 1);
INSERT INTO OrderDetails VALUES (1089, 10, 6.5, 4);
INSERT INTO OrderDetails VALUES (1090, 8, 1.75, 15);
--
-- What the database holds: the user's tables, the relations and the number
-- of records in each table.
SELECT Name FROM MSysObjects WHERE Type = 1 AND Flags = 0 ORDER BY Name;
SELECT szRelationship, szObject, szColumn, szReferencedObject FROM MSysRelationships ORDER BY szRelationship;
SELECT "Categories" AS TableName, Count(*) AS Records FROM Categories
  UNION ALL SELECT "Customers", Count(*) FROM Customers
  UNION ALL SELECT "Products", Count(*) FROM Products
  UNION ALL SELECT "Orders", Count(*) FROM Orders
  UNION ALL SELECT "OrderDetails", Count(*) FROM OrderDetails;
--
-- Customers in the UK, by name.
SELECT CustomerID, CompanyName, City, Phone FROM Customers WHERE Country = "UK" ORDER BY CompanyName;
--
-- The price list: products still sold, by category and price.
SELECT c.CategoryName, p.ProductName, p.UnitPrice
  FROM Categories AS c INNER JOIN Products AS p ON c.CategoryID = p.CategoryID
  WHERE p.Discontinued = False
  ORDER BY c.CategoryName, p.UnitPrice DESC;
--
-- Sales by category over the half year, best first.
SELECT c.CategoryName, Count(*) AS Lines, Sum(d.Quantity) AS Units, Sum(d.UnitPrice * d.Quantity) AS Sales
  FROM (Categories AS c INNER JOIN Products AS p ON c.CategoryID = p.CategoryID)
  INNER JOIN OrderDetails AS d ON p.ProductID = d.ProductID
  GROUP BY c.CategoryName
  ORDER BY Sum(d.UnitPrice * d.Quantity) DESC;
--
-- Every customer with the number of orders and the freight charged; the
-- customers without orders show 0 and an empty total.
SELECT c.CompanyName, Count(o.OrderID) AS Orders, Sum(o.Freight) AS Freight
  FROM Customers AS c LEFT JOIN Orders AS o ON c.CustomerID = o.CustomerID
  GROUP BY c.CompanyName
  ORDER BY c.CompanyName;
--
-- Customers who bought goods for more than 1500.
SELECT o.CustomerID, Count(*) AS Lines, Sum(d.UnitPrice * d.Quantity) AS Goods
  FROM Orders AS o INNER JOIN OrderDetails AS d ON o.OrderID = d.OrderID
  GROUP BY o.CustomerID
  HAVING Sum(d.UnitPrice * d.Quantity) > 1500
  ORDER BY o.CustomerID;
--
-- The five largest orders.
SELECT TOP 5 d.OrderID, Sum(d.UnitPrice * d.Quantity) AS OrderValue
  FROM OrderDetails AS d
  GROUP BY d.OrderID
  ORDER BY Sum(d.UnitPrice * d.Quantity) DESC;
--
-- The countries that ordered in March.
SELECT DISTINCT c.Country
  FROM Customers AS c INNER JOIN Orders AS o ON c.CustomerID = o.CustomerID
  WHERE o.OrderDate >= #3/1/2024# AND o.OrderDate < #4/1/2024#
  ORDER BY c.Country;
--
-- Seeds and everything whose name starts with G or H.
SELECT ProductName, UnitPrice FROM Products WHERE ProductName LIKE "*seed*" ORDER BY ProductName;
SELECT ProductName FROM Products WHERE ProductName LIKE "[g-h]*" ORDER BY ProductName;
--
-- One customer's orders as the office reads them.
SELECT OrderID, Format(OrderDate, "dd-mmm-yyyy") AS Ordered,
  IIf(IsNull(ShippedDate), "open", (ShippedDate - OrderDate) & " days") AS Shipping,
  Format(Freight, "Currency") AS FreightCharged
  FROM Orders WHERE CustomerID = "BLOOM" ORDER BY OrderID;
--
-- Orders and freight by month.
SELECT Format(OrderDate, "yyyy-mm") AS Period, Count(*) AS Orders, Sum(Freight) AS Freight, Max(Freight) AS Largest
  FROM Orders
  GROUP BY Format(OrderDate, "yyyy-mm")
  ORDER BY Format(OrderDate, "yyyy-mm");
--
-- Days from order to shipping by month; orders not yet shipped count as
-- orders but not in the shipping times.
SELECT Year(OrderDate) AS OrderYear, Month(OrderDate) AS OrderMonth, Count(*) AS Orders,
  Count(ShippedDate) AS Shipped, Avg(DateDiff("d", OrderDate, ShippedDate)) AS AvgDays,
  Max(DateDiff("d", OrderDate, ShippedDate)) AS MaxDays
  FROM Orders
  GROUP BY Year(OrderDate), Month(OrderDate)
  ORDER BY Year(OrderDate), Month(OrderDate);
--
-- How many packets of each kind of seed an order takes on average.
SELECT p.ProductName, Count(*) AS Orders, Avg(d.Quantity) AS AvgPackets
  FROM Products AS p INNER JOIN OrderDetails AS d ON p.ProductID = d.ProductID
  WHERE p.CategoryID = 2
  GROUP BY p.ProductName
  ORDER BY p.ProductName;
--
-- Orders not yet shipped, with the customer to call.
SELECT o.OrderID, o.OrderDate, c.CompanyName, c.Phone
  FROM Orders AS o INNER JOIN Customers AS c ON o.CustomerID = c.CustomerID
  WHERE o.ShippedDate Is Null
  ORDER BY o.OrderDate;
--
-- The half year in one line.
SELECT Count(*) AS Orders, Sum(Freight) AS TotalFreight, Min(OrderDate) AS FirstOrder, Max(OrderDate) AS LastOrder
  FROM Orders WHERE OrderDate BETWEEN #1/1/2024# AND #6/30/2024#;
