-- -g without -c: the run does not start.
SELECT 1;
