#pragma once
// Small pieces shared by the result views.

#include <QString>
#include <string>

#include "resultats.h"

class QLabel;
class QListWidget;

namespace miboedit {

// When the reading of a result file stopped (missing file, bad record), a last list line, in
// grey italics, says why; the lines read before it stay. Nothing is added for a complete file.
// `hauteur` is the item height in pixels (0: the list's own). `remarque`, when not empty, is
// said on the same line (records the reading skipped), complete file or not.
void ajouterEtatLecture(QListWidget* liste, const LectureResultat& etat,
                        const std::string& cheminDepart, int hauteur = 0,
                        const std::string& remarque = {});

// Shows the TABs of a list's lines at tab stops every `colonnes` characters of its font, so
// a narrow list of "number TAB right-aligned field" lines keeps its columns in view.
void tabulerListe(QListWidget* liste, int colonnes);

// Shrinks a label's font until its text fits its width (a substitute font may be wider).
void ajusterPolice(QLabel* label);

// The user's decimal separator, for numbers shown on screen.
char separateurDecimal();

}  // namespace miboedit
