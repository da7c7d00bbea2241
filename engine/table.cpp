#include "table.h"

#include <cstdio>
#include <cstdlib>

namespace vexa {

void tableIndexFault(int index, int capacity) {
  std::fprintf(stderr, " ERREUR INTERNE: indice %d hors de la table (1 a %d)\n", index, capacity);
  std::fflush(stderr);
  std::abort();
}

}  // namespace vexa
