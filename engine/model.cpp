#include "model.h"

namespace vexa {

void clearModel(Model& m) {
  m = Model{};
}

}  // namespace vexa
