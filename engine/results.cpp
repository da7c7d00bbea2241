#include "results.h"

#include "format.h"
#include "precision.h"

namespace vexa {

bool openResultFiles(ResultFiles& files, std::string& message) {
  struct {
    std::ofstream* stream;
    const char* name;
  } all[] = {{&files.out, "mibo25.out"},
             {&files.zim, "zim.out"},
             {&files.press, "press.out"},
             {&files.justess, "justess.out"},
             {&files.pitch, " pitch.out"}};
  for (auto& f : all) {
    f.stream->open(f.name, std::ios::out | std::ios::trunc);
    if (!*f.stream) {
      message = std::string(" Erreur : impossible de créer le fichier \"") + f.name +
                "\" dans le dossier courant.";
      return false;
    }
  }
  return true;
}

void writeResultsHeader(std::ostream& out) {
  const std::string blanks57(57, ' ');
  out << kDottedLine << '\n'
      << "   NOTE     JUSTESSE  EMBOUCHURE  EMISSION     PERTES     VOLUME     CRITERE\n"
      << blanks57 << " TIMBRE\n"
      << blanks57 << " LIBERTE\n"
      << kDottedLine << '\n'
      << kBarLine << '\n'
      << "             SJUS(%)     CLINT      ZRE         PCR        PRAYR      SCRIT \n"
      << kBarLine << '\n'
      << "   OREF      OTUBE       CLOUT       Q          PCV        STIM\n"
      << kBarLine << '\n'
      << "             CENTS       DEBIT     ESTOCA                  SLIB   \n"
      << kBarLine << '\n'
      << kDottedLine << '\n'
      << kDottedLine << '\n';
}

void writeResultBlock(std::ostream& out, const NoteName& note, const FingeringResult& r) {
  out << formatA(note, 11) << formatE(r.SJUS, 11, 2) << formatE(r.CLINT, 11, 2)
      << formatE(r.ZRE, 11, 2) << formatE(r.PCR, 11, 2) << formatE(r.PRAYR, 11, 2)
      << formatE(r.SCRIT, 11, 2) << '\n';
  out << formatF(r.OREF, 11, 1) << formatF(r.OTUBE, 11, 1) << formatE(r.CLOUT, 11, 2)
      << formatE(r.Q, 11, 2) << formatE(r.PCV, 11, 2) << formatE(r.STIM, 11, 2) << '\n';
  out << formatX(11) << formatF(r.CENTS, 11, 1) << formatE(r.DEBIT, 11, 2)
      << formatE(r.ESTOCA, 11, 2) << formatX(11) << formatE(r.SLIB, 11, 2) << '\n';
  out << kDottedLine << '\n';
}

void reportFingering(const FingeringRecord& record, Model& m, ResultFiles& files, std::ostream& console) {
  Fingerings& f = m.fing;
  const int i = record.fingering;
  const FingeringResult& r = record.res;
  console << formatA(f.NOTE(i), 11) << '\n';
  for (int k = 1; k <= record.messages.size(); ++k) {
    const Message& message = record.messages(k);
    writeMessage(message, console);
    if (alsoInResults(message.kind)) writeMessage(message, files.out);
  }
  if (m.KCHOIX >= 1) {
    for (int j = 1; j <= m.sweep.NBAL; ++j) writeCurvePoint(files.zim, m.sweep.AB(j), m.sweep.OR(j));
    for (int j = 1; j <= record.profilePoints && j <= kProfileCapacity; ++j)
      writeCurvePoint(files.press, m.profile.XABS(j), magnitude(m.profile.PRESS(j)));
  }
  writeResultBlock(files.out, f.NOTE(i), r);
  f.CENTSD(i) = r.CENTS;
  if (m.KCHOIX <= 0) {
    writePitchLine(files.pitch, i, f.IDEGRE(i), f.NOTE(i), f.JMES(i), f.CENTSD(i));
    writeJustessLine(files.justess, i, f.JMES(i), f.CENTSD(i));
  }
}

void writeCurvePoint(std::ostream& out, float x, float y) {
  out << formatE(x, 12, 5) << formatX(2) << formatE(y, 12, 5) << '\n';
}

void writePitchLine(std::ostream& out, int i, int IDG, const NoteName& note, float JMES, float CENTS) {
  out << formatI(i, 6) << formatI(IDG, 6) << formatA(note, 11) << formatF(JMES, 11, 2)
      << formatF(CENTS, 11, 2) << '\n';
}

void writeJustessLine(std::ostream& out, int i, float JMES, float CENTS) {
  out << formatI(i, 6) << formatF(JMES, 11, 2) << formatF(CENTS, 11, 2) << '\n';
}

}  // namespace vexa
