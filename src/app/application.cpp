#include "app/application.h"

#include <cstdio>

int RunApplication(int, char**) {
  std::puts("Kelvra v0.1");
  return 0;
}
