#pragma once
// Calibration of the mouthpiece on the measured intonation.

#include <atomic>

#include "console.h"
#include "options.h"

namespace accord {

int calibrate(const Settings& settings, Console& console, const std::atomic<bool>* stop);

}  // namespace accord
