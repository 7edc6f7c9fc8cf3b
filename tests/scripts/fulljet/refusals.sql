-- Statements of Jet that Kelvra cannot serve fail, each saying why; the run
-- goes on.
CREATE TABLE t (a LONG);
CREATE USER bob secret 1234;
CREATE GROUP clerks 5678;
ADD USER bob TO clerks;
DROP USER bob;
DROP GROUP clerks;
ALTER USER bob PASSWORD new old;
ALTER DATABASE PASSWORD new old;
GRANT SELECT ON TABLE t TO bob;
REVOKE SELECT ON TABLE t FROM bob;
BEGIN TRANSACTION;
COMMIT TRANSACTION;
ROLLBACK;
SELECT * FROM t IN '' [ODBC;DSN=Sales;UID=sa];
SELECT * FROM [ODBC;DSN=Sales].[Orders];
INSERT INTO t IN 'c:\data' 'dBASE IV;' SELECT 1 AS a;
SELECT * FROM [Excel 8.0;DATABASE=c:\book.xls].[Sheet1$];
CREATE VIEW v (x) AS SELECT * FROM t;
CREATE VIEW v AS SELECT a INTO u FROM t;
CREATE PROCEDURE p (x LONG) AS PARAMETERS y LONG; SELECT a FROM t;
CREATE DATABASE 'other.mdb';
SELECT 'the run went on' AS Result FROM t;
INSERT INTO t VALUES (1);
SELECT 'the run went on' AS Result FROM t;
