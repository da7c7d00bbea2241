#pragma once

#include <ostream>

namespace vexa {

// Quality factor Q = ESTO OTUBE / PUITOT of the played resonance, printed on the console.
void surten(float PUITOT, float ESTO, float OTUBE, float& Q, std::ostream& console);

}  // namespace vexa
