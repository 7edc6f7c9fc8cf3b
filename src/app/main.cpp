// The Kelvra executable: a thin entry point over the core library.
#include "app/application.h"

int main(int argc, char** argv) { return RunApplication(argc, argv); }
