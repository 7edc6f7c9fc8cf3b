-- 100%% and %%%%
CREATE TABLE t%% (a LONG);
