#pragma once
// Small pieces shared by the result views.

#include <QString>
#include <string>

#include "resultats.h"

class QListWidget;

namespace miboedit {

// When the reading of a result file stopped (missing file, bad record), a last list line, in
// grey italics, says why; the lines read before it stay. Nothing is added for a complete file.
// `hauteur` is the item height in pixels (0: the list's own).
void ajouterEtatLecture(QListWidget* liste, const LectureResultat& etat,
                        const std::string& cheminDepart, int hauteur = 0);

// The user's decimal separator, for numbers shown on screen.
char separateurDecimal();

}  // namespace miboedit
