-- Accepted forms, confirmed with -v; refusals of the engine are reported
-- with its description.
CREATE TABLE t (a LONG, b TEXT(10), c LONG);
CREATE TABLE p (id LONG CONSTRAINT ppk PRIMARY KEY);
CREATE TABLE u (id LONG, r LONG CONSTRAINT rel REFERENCES p (id));
CREATE INDEX ix ON t (a);
CREATE UNIQUE INDEX ub ON t (a, b DESC);
CREATE INDEX ip ON t (a ASC, b) WITH PRIMARY;
CREATE INDEX id ON t (c) WITH DISALLOW NULL;
CREATE INDEX ig ON t (c) WITH IGNORE NULL;
create index lower on t (b) with disallow null;
CREATE INDEX ix ON t (b);
CREATE INDEX ix ON u (id);
CREATE INDEX iz ON t (nofield);
CREATE INDEX rel ON t (c) x;
