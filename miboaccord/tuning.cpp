#include "tuning.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "datafile.h"
#include "output.h"
#include "run.h"

namespace accord {

bool computeFile(const std::string& path, std::vector<FingeringFigures>& figures, std::string& message) {
  std::ifstream in(path, std::ios::binary);
  auto m = std::make_unique<vexa::Model>();
  const vexa::ReadOutcome read = vexa::readInstrument(in, path, *m);
  if (!read.ok) {
    message = read.message;
    return false;
  }
  vexa::completeModel(*m);
  if (!vexa::prepare(*m, path, message)) return false;
  auto record = std::make_unique<vexa::FingeringRecord>();
  figures.assign(static_cast<std::size_t>(m->fing.NTESS) + 1, FingeringFigures{});
  for (int i = 1; i <= m->fing.NTESS; ++i) {
    vexa::computeFingering(*m, i, *record);
    FingeringFigures& f = figures[static_cast<std::size_t>(i)];
    f.found = m->modes.NZ > 0;
    f.cents = record->res.CENTS;
    f.scrit = record->res.SCRIT;
  }
  return true;
}

bool writeSummary(const std::string& path, const std::string& lines, bool interrupted, std::string& message) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << lines << "etat\t" << (interrupted ? "arrete" : "termine") << '\n';
  out.flush();
  if (!out) {
    message = " Erreur : impossible d'écrire le résumé " + path + ".";
    return false;
  }
  return true;
}

bool writeAndCompute(const DesignSpace& space, const std::vector<double>& x, bool excitation,
                     const std::string& output, Console& console, Design& written,
                     std::vector<FingeringFigures>& after) {
  std::string message;
  space.designAt(x.data(), written);
  if (!writeDesign(space, written, excitation, output, message) || !computeFile(output, after, message)) {
    console.say(message);
    return false;
  }
  return true;
}

int finishRun(const Settings& settings, const std::string& summary, bool interrupted, Console& console) {
  std::string message;
  if (!settings.summaryFile.empty() && !writeSummary(settings.summaryFile, summary, interrupted, message)) {
    console.say(message);
    return kFileError;
  }
  if (interrupted) {
    console.say(" Arrêté : le meilleur résultat trouvé est écrit.");
    return kInterrupted;
  }
  return kDone;
}

namespace {

// Which kinds of variables, in words.
std::string variablesInWords(const TuningChoice& c) {
  std::vector<std::string> kinds;
  if (c.positions) kinds.push_back("positions");
  if (c.diameters) kinds.push_back("diamètres");
  if (c.heights) kinds.push_back("hauteurs de cheminée");
  std::string text;
  for (std::size_t k = 0; k < kinds.size(); ++k) text += (k ? (k + 1 == kinds.size() ? " et " : ", ") : "") + kinds[k];
  if (c.length) text += std::string(text.empty() ? "" : ", ") + "longueur de la perce";
  return text;
}

}  // namespace

int tune(const Settings& settings, Console& console, const std::atomic<bool>* stop) {
  Instrument instrument;
  std::string message;
  if (!instrument.load(settings.instrument, message)) {
    console.say(message);
    return kFileError;
  }
  const int fingerings = instrument.fingerings();
  if (fingerings == 0) {
    console.say(" Erreur : " + settings.instrument + " n'a aucun doigté à accorder.");
    return kFileError;
  }
  for (int j : settings.choice.pinned) {
    if (j > instrument.holes()) {
      console.say(" Erreur : --fixe " + std::to_string(j) + " : l'instrument n'a que " +
                  std::to_string(instrument.holes()) + " trous.");
      return kUsage;
    }
  }
  const std::string output = settings.output.empty() ? defaultOutput(settings.instrument, "accorde") : settings.output;

  Objective objective = Objective::plain(fingerings);
  objective.quality = settings.quality;
  if (!settings.targetsFile.empty() && !readTargets(settings.targetsFile, instrument, objective, message)) {
    console.say(message);
    return kFileError;
  }
  const std::vector<Variable> variables = tuningVariables(instrument, settings.choice, settings.limits);
  if (variables.empty()) {
    console.say(" Erreur : aucune variable à ajuster (tous les trous sont fixés ?).");
    return kUsage;
  }
  DesignSpace space(instrument, variables, settings.limits);
  const std::vector<double> start(variables.size(), 0.0);

  console.say(" miboaccord : " + settings.instrument + ", " + std::to_string(fingerings) + " doigtés, " +
              std::to_string(variables.size()) + " variables (" + variablesInWords(settings.choice) + ")");

  // Which fingerings the variables can move at all.
  Evaluator probe(space, objective);
  const Sensitivity s = sensitivity(probe, start);
  // With the bore length fixed, a fingering that closes every hole plays a note the bore sets:
  // the holes move it only through their closed chimneys, or by reshaping the bore where they
  // sit on a bend of it.
  auto allClosed = [&](int i) {
    for (int j = 1; j <= instrument.holes(); ++j)
      if (!instrument.isJunctionOnly(j) && instrument.asRead().fing.IDOIGT(i, j) != 1) return false;
    return true;
  };
  bool anyBarely = false;
  for (int i = 1; i <= fingerings; ++i) {
    const bool bore = !settings.choice.length && allClosed(i);
    if (objective.weight[static_cast<std::size_t>(i)] == 0.0 || (!s.barely[static_cast<std::size_t>(i)] && !bore)) continue;
    if (!anyBarely) {
      console.say(" Doigtés que les variables choisies bougent à peine :");
      anyBarely = true;
    }
    const std::string why = bore ? "tous ses trous sont fermés, sa note tient à la perce"
                                 : fixed(s.perMillimetre[static_cast<std::size_t>(i)], 2) + " cent par mm";
    const std::string advice = settings.choice.length ? "" : " ; libérez la longueur de la perce (--longueur) pour l'accorder";
    console.say("   doigté " + std::to_string(i) + " (" + instrument.note(i) + ") : " + why +
                (settings.keepAll ? "" : ", laissé hors de l'ajustement") + advice);
    if (!settings.keepAll) objective.weight[static_cast<std::size_t>(i)] = 0.0;
  }
  if (!s.singularValues.empty()) {
    std::string values;
    for (std::size_t k = 0; k < s.singularValues.size(); ++k) values += (k ? " " : "") + fixed(s.singularValues[k], 2);
    console.say(" Valeurs singulières du jacobien (cents par mm) : " + values);
  }

  Evaluator evaluator(space, objective);
  const SearchResult result =
      search(evaluator, start, settings.search, [&](const Progress& p) { console.progress(p); }, stop);
  const Evaluation& before = result.start;
  console.settle();
  for (const std::string& line : result.stages) console.say(" " + line);

  Design tuned;
  std::vector<FingeringFigures> after;  // of the file as written
  if (!writeAndCompute(space, result.x, false, output, console, tuned, after)) return kFileError;

  std::ostream& out = console.out();
  std::string summary = "fichier\t" + output + "\n";
  out << " Doigté  Note    Avant (cents)  Après (cents)  Cible (cents)\n";
  double worst = 0.0;
  for (int i = 1; i <= fingerings; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool fitted = objective.weight[k] > 0.0;
    summary += "doigte\t" + std::to_string(i) + "\t" + instrument.note(i) + "\t" + fixed(before.figures[k].cents, 4) + "\t" +
               fixed(after[k].cents, 4) + "\t" + fixed(objective.target[k], 4) + "\t" + (fitted ? "1" : "0") + "\n";
    out << right(std::to_string(i), 7) << "  " << padded(instrument.note(i), 6) << right(signedFixed(before.figures[k].cents, 3), 15)
        << right(signedFixed(after[k].cents, 3), 15) << right(signedFixed(objective.target[k], 3), 15)
        << (fitted ? "" : "   (hors ajustement)") << (after[k].found ? "" : "   (aucune résonance)") << '\n';
    if (fitted) worst = std::max(worst, std::fabs(after[k].cents - objective.target[k]));
  }
  out << "\n Trou  Position (mm)  Diamètre (mm)  Hauteur (mm)\n";
  for (int j = 1; j <= instrument.holes(); ++j) {
    if (instrument.isJunctionOnly(j)) continue;
    const double height = (static_cast<double>(tuned.HTROU[static_cast<std::size_t>(j)]) - instrument.asRead().holes.HTROU(j)) * 1e3;
    out << right(std::to_string(j), 5) << right(signedFixed(space.positionChange(tuned, j), 3), 15)
        << right(signedFixed(space.diameterChange(tuned, j), 3), 15) << right(signedFixed(height, 3), 14) << '\n';
    summary += "trou\t" + std::to_string(j) + "\t" + fixed(space.positionChange(tuned, j), 4) + "\t" +
               fixed(space.diameterChange(tuned, j), 4) + "\t" + fixed(height, 4) + "\n";
  }
  const double longer = (static_cast<double>(tuned.LSEG[1]) - instrument.asRead().bore.LSEG(1)) * 1e3;
  if (settings.choice.length) out << " Longueur de la perce : " << signedFixed(longer, 3) << " mm\n";
  if (settings.quality > 0.0) {
    double sb = 0.0, sa = 0.0;
    for (int i = 1; i <= fingerings; ++i) {
      sb += before.figures[static_cast<std::size_t>(i)].scrit;
      sa += after[static_cast<std::size_t>(i)].scrit;
    }
    out << " Satisfaction moyenne (SCRIT) : " << fixed(sb / fingerings, 4) << " avant, " << fixed(sa / fingerings, 4) << " après\n";
  }
  out << "\n Écart le plus grand des doigtés ajustés : " << fixed(worst, 3) << " cent, en "
      << designCount(result.evaluations) << ".\n Écrit : " << output << " (vexa4 sur ce fichier donne ces écarts « après »).\n";
  out.flush();
  return finishRun(settings, summary, result.interrupted, console);
}

}  // namespace accord
