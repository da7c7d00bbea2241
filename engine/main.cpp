// vexa4: the console acoustic engine. It reads "mibo25.dat" from the current folder, asks
// which fingering to compute and writes its result files beside it. Its only options are
// --help and --version; without an argument it runs the engine.

#include <iostream>
#include <string>

#include "run.h"

namespace {
vexa::Model model;  // every table of the run, with fixed capacities, for the whole program

// Exit status of a command line the engine does not take (a run that fails returns 1).
constexpr int kUsageError = 2;

const char* const kHelp =
    "Utilisation : vexa4 [--help | --version]\n"
    "\n"
    "Moteur de calcul acoustique des instruments à vent. Sans argument, vexa4 lit\n"
    "l'instrument « mibo25.dat » dans le dossier courant, demande le numéro du doigté\n"
    "à calculer (0 : tous les doigtés), écrit ses fichiers de résultats dans le même\n"
    "dossier puis attend la touche Entrée.\n"
    "\n"
    "Fichiers de résultats :\n"
    "  mibo25.out     écho de l'instrument et tableau des résultats, un bloc par doigté\n"
    "  justess.out    tous les doigtés : numéro, justesse mesurée, écart calculé (cents)\n"
    "  \" pitch.out\"   tous les doigtés : numéro, degré, note, justesse mesurée et calculée\n"
    "  zim.out        un doigté : pulsation (rad/s), partie imaginaire de l'impédance\n"
    "  press.out      un doigté : position le long de la perce, module de la pression\n"
    "\n"
    "Options :\n"
    "  -h, --help     affiche cette aide et quitte\n"
    "  --version      affiche la version et quitte\n"
    "\n"
    "État de sortie : 0 quand le calcul est allé à son terme, 1 quand l'instrument, la\n"
    "réponse au clavier ou l'écriture d'un résultat a échoué, 2 pour une ligne de\n"
    "commande incorrecte.\n"
    "\n"
    "Le manuel : man vexa4\n";

// MIBO_VERSION is the project's version, given to every unit by the top CMakeLists.txt.
const char* const kVersion = "vexa4 (Mibo) " MIBO_VERSION "\n";

// The options, when there are arguments: the status to end with.
int answerOptions(int argc, char* argv[]) {
  bool help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg != "--version") {
      std::cerr << "vexa4 : " << (arg.starts_with('-') ? "option inconnue" : "argument inattendu")
                << " « " << arg << " ».\n"
                << "vexa4 lit l'instrument mibo25.dat du dossier courant ; il ne prend que les "
                << "options --help et --version." << std::endl;
      return kUsageError;
    }
  }
  std::cout << (help ? kHelp : kVersion) << std::flush;
  return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1) return answerOptions(argc, argv);
  std::ios::sync_with_stdio(true);
  return vexa::runEngine(std::cin, std::cout, model);
}
