SELECT Name FROM MSysObjects WHERE Type = 1 AND Flags = 0;
