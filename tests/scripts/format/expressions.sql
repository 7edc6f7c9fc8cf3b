-- Values of expressions list in their static types; Null is an empty item.
CREATE TABLE g (id LONG);
INSERT INTO g VALUES (1);
SELECT 1 = 1, 1 = 2, 7 / 2, 7 \ 2, #1/15/2000# + 1, CCur(2.5), CSng(0.1), CByte(200), "x" & Null FROM g;
SELECT Null, Count(*) FROM g;
