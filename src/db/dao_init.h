// AfxDaoInit and AfxDaoTerm: the engine interface's start and end for the
// process. AfxDaoInit runs once before any database object is made, AfxDaoTerm
// once after the last one is destroyed.
#pragma once

void AfxDaoInit();
void AfxDaoTerm();
