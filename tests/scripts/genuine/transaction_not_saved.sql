-- With -t a genuine file is written only when every statement succeeded:
-- here one fails, the run is rolled back, and the file is left untouched.
INSERT INTO Table2 VALUES (9, "x");
INSERT INTO Table2 VALUES (1, "taken");
