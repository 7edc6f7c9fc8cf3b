CREATE TABLE t
(
  a LONG,
  b NOPE
);
