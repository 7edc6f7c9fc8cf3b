-- a comment line
   -- an indented comment line; with a semicolon
	--tab first

CREATE TABLE t (a LONG); -- a comment after code is part of the statement text
--
