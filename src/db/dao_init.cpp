#include "db/dao_init.h"

#include <sqlite3.h>

void AfxDaoInit() { sqlite3_initialize(); }

void AfxDaoTerm() { sqlite3_shutdown(); }
