#include "sql_fixture.h"
