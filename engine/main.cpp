// vexa4: the console acoustic engine. It reads "mibo25.dat" from the current folder, asks
// which fingering to compute and writes its result files beside it.

#include <iostream>

#include "run.h"

namespace {
vexa::Model model;  // every table of the run, with fixed capacities, for the whole program
}

int main() {
  std::ios::sync_with_stdio(true);
  return vexa::runEngine(std::cin, std::cout, model);
}
