-- Under -j a statement ends at a ';' outside strings, names and comments.
CREATE TABLE [Notes; and more] ([ID] LONG, [Text] TEXT(100));
INSERT INTO [Notes; and more] VALUES (1, 'a;b /* not a comment */ -- nor this');
INSERT INTO `Notes; and more` VALUES (2, "two  blanks;
and a line end"); -- a comment to the end of the line; not a statement
/* a comment; with a semicolon */ INSERT INTO [Notes; and more] -- the target
  VALUES (3, 'it''s');
-- Inside a string a line that begins with "--" is text, not a comment line.
INSERT INTO [Notes; and more] VALUES (4, 'above
-- below');
SELECT * FROM [Notes; and more] ORDER BY [ID];
-- A declaration stays with its statement: one statement, which needs a value.
PARAMETERS wanted Long; SELECT * FROM [Notes; and more] WHERE [ID] = wanted;
SELECT 'still here' AS Last FROM [Notes; and more] WHERE [ID] = 1;
