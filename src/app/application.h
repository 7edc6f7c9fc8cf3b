// RunApplication: the whole program behind main, from the banner to the
// process exit status.
#pragma once

int RunApplication(int argc, char** argv);
