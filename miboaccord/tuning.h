#pragma once
// The tuning run of miboaccord, from the instrument file to the tuned file and its report.

#include <atomic>

#include "console.h"
#include "options.h"

namespace accord {

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kUsage = 2;
constexpr int kNothingToDo = 3;  // calibration: the measures cannot fix the parameters
constexpr int kInterrupted = 130;

// Tunes settings.instrument and writes the result; returns the exit status.
int tune(const Settings& settings, Console& console, const std::atomic<bool>* stop);

// Writes the lines of --resume: "fichier", then "parametre", "doigte" and "trou" lines, fields
// separated by TABs, and last "etat" with "termine" or "arrete". False with a French message.
[[nodiscard]] bool writeSummary(const std::string& path, const std::string& lines, bool interrupted,
                                std::string& message);

// The end of a run shared by tuning and calibration: the design at offsets x written to `output`
// (the mouthpiece line too when `excitation`), then computed again from the written file as the
// engine computes it, into `after`. False, after telling the user why, when either fails.
[[nodiscard]] bool writeAndCompute(const DesignSpace& space, const std::vector<double>& x, bool excitation,
                                   const std::string& output, Console& console, Design& written,
                                   std::vector<FingeringFigures>& after);

// The exit status of a run whose results are printed: the summary of --resume written, then
// kDone, or kInterrupted after saying that the best design was written.
int finishRun(const Settings& settings, const std::string& summary, bool interrupted, Console& console);

// The figures the engine's run over all fingerings gives for an instrument file, indexed by
// fingering from 1 to NTESS (index 0 unused). False with the engine's message when the file is
// refused.
[[nodiscard]] bool computeFile(const std::string& path, std::vector<FingeringFigures>& figures,
                               std::string& message);

}  // namespace accord
