-- A genuine file's DECIMAL(18, 0) fields are DECIMAL fields: they list as
-- their exact text, and compare, sum and compute as numbers.
SELECT * FROM test;
SELECT c.Name, c.Type, c.Precision, c.Scale FROM MSysColumns AS c INNER JOIN MSysObjects AS o ON o.Id = c.TableId WHERE o.Name = 'test';
SELECT col2 + col5 AS s, col6 * CDec("0.5") AS h, Sum(col7) AS t FROM test WHERE col6 < 0 AND col5 > 3 GROUP BY col2 + col5, col6 * CDec("0.5");
