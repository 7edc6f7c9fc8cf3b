-- A small lending library: authors, their books, members and loans, with
-- primary keys, relations between the tables and an index. The tables are
-- filled, changed a little and listed.
--
-- Run it on a new database:  Kelvra -c -v examples/sample build/sample

CREATE TABLE Authors (
  AuthorId LONG CONSTRAINT pkAuthors PRIMARY KEY,
  Name TEXT(50) NOT NULL,
  Born SHORT
);

CREATE TABLE Books (
  BookId LONG CONSTRAINT pkBooks PRIMARY KEY,
  Title TEXT(100) NOT NULL,
  AuthorId LONG CONSTRAINT fkBooksAuthors REFERENCES Authors (AuthorId),
  Published DATETIME,
  Price CURRENCY
);

CREATE TABLE Members (
  MemberId COUNTER CONSTRAINT pkMembers PRIMARY KEY,
  Name TEXT(50) NOT NULL,
  Joined DATETIME
);

CREATE TABLE Loans (
  BookId LONG NOT NULL,
  MemberId LONG NOT NULL,
  LentOn DATETIME NOT NULL,
  Returned BIT,
  CONSTRAINT fkLoansMembers FOREIGN KEY (MemberId) REFERENCES Members (MemberId)
);

CREATE INDEX ixBooksTitle ON Books (Title);
CREATE UNIQUE INDEX ixLoansBookDay ON Loans (BookId, LentOn);

INSERT INTO Authors VALUES (1, "Ada Lovelace", 1815);
INSERT INTO Authors VALUES (2, "Charles Babbage", 1791);
INSERT INTO Authors (AuthorId, Name) VALUES (3, "Anonymous");

INSERT INTO Books VALUES (10, "Notes on the Analytical Engine", 1, #1843-09-01#, 12.5);
INSERT INTO Books VALUES (11, "Passages from the Life of a Philosopher", 2, #1864-01-01#, 20);
INSERT INTO Books VALUES (12, "On the Economy of Machinery", 2, #1832-06-15#, 17.25);
INSERT INTO Books (BookId, Title, AuthorId) VALUES (13, "Folk Tales", 3);

INSERT INTO Members (Name, Joined) VALUES ("Grace", #2024-03-01#);
INSERT INTO Members (Name, Joined) VALUES ("Alan", #2024-05-17#);

INSERT INTO Loans VALUES (10, 1, #2025-01-10#, True);
INSERT INTO Loans VALUES (12, 1, #2025-02-02#, False);
INSERT INTO Loans VALUES (11, 2, #2025-02-03#, False);

-- A new price, and returned books leave the list of loans.
UPDATE Books SET Price = 22.5 WHERE BookId = 11;
DELETE FROM Loans WHERE Returned = True;

CREATE VIEW BookList AS
  SELECT Books.Title, Authors.Name AS Author, Books.Published, Books.Price
  FROM Books INNER JOIN Authors ON Books.AuthorId = Authors.AuthorId;

SELECT * FROM Authors ORDER BY AuthorId;
SELECT * FROM BookList ORDER BY Title;
SELECT Members.Name, Books.Title, Loans.LentOn, Loans.Returned
  FROM (Loans INNER JOIN Members ON Loans.MemberId = Members.MemberId)
  INNER JOIN Books ON Loans.BookId = Books.BookId
  ORDER BY Loans.LentOn;
SELECT Authors.Name, Count(Books.BookId) AS Books, Sum(Books.Price) AS Total
  FROM Authors LEFT JOIN Books ON Authors.AuthorId = Books.AuthorId
  GROUP BY Authors.Name ORDER BY Authors.Name;
