#pragma once

#include "messages.h"

namespace vexa {

// Quality factor Q = ESTO OTUBE / PUITOT of the played resonance, logged for the console.
void surten(float PUITOT, float ESTO, float OTUBE, float& Q, Messages& log);

}  // namespace vexa
