#include "messages.h"

#include "format.h"

namespace vexa {

void writeMessage(const Message& m, std::ostream& console) {
  const float* v = m.values;
  switch (m.kind) {
    case MessageKind::Corrections:
      console << " CLINT=" << formatF(v[0], 10, 5) << " CLOUT=" << formatF(v[1], 10, 5) << '\n';
      break;
    case MessageKind::CrossingCount:
      console << " NOMBRE DE ZEROS TROUVES=" << formatI(m.number, 8) << '\n';
      break;
    case MessageKind::TooManyCrossings:
      console << " ATTENTION, " << m.number << " ZEROS TROUVES: SEULS LES " << kModeCapacity
              << " PREMIERS SONT GARDES\n";
      break;
    case MessageKind::Crossing:
      console << " I=" << formatI(m.number, 6) << "AB(I)" << formatF(v[0], 10, 1) << "AB(I+1)"
              << formatF(v[1], 10, 1) << "ORS" << formatF(v[2], 10, 1) << formatF(v[3], 10, 1)
              << '\n';
      break;
    case MessageKind::BelowFirstMode:
      console << " !!!benin!!!, LA FREQUENCE THEORIQUE EST EN DECA DE\n"
              << " LA FREQUENCE DU PREMIER MODE TROUVE\n";
      break;
    case MessageKind::AboveLastMode:
      console << " !!!grave!!!, LA FREQUENCE THEORIQUE EST AU DELA DE\n"
              << " LA FREQUENCE DU DERNIER MODE TROUVE\n";
      break;
    case MessageKind::Intonation:
      console << " OREF,OTUBE,CENTS =" << formatF(v[0], 15, 2) << formatF(v[1], 15, 2)
              << formatF(v[2], 15, 2) << '\n';
      break;
    case MessageKind::Reed:
      console << " MA=" << formatE(v[0], 10, 5) << " KA=" << formatE(v[1], 10, 5) << " OMEGAR="
              << formatE(v[2], 10, 5) << '\n';
      break;
    case MessageKind::ProfileTooLong:
      console << " attention, les tableaux ab, or, xabs et press sont di  trop petit pour le "
                 "tronconnement utilise\n";
      break;
    case MessageKind::NoInputFlow:
      console << " ATTENTION, DEBIT D ENTREE NUL: PERTES VISQUEUSES NULLES ET ZRE MIS A 0\n";
      break;
    case MessageKind::NoDissipatedPower:
      console << " ATTENTION, PUISSANCE DISSIPEE NULLE: PCR ET PCV MIS A 0\n";
      break;
    case MessageKind::NoQualityFactor:
      console << " ATTENTION, PUISSANCE DISSIPEE NULLE: Q MIS A 0\n";
      break;
    case MessageKind::QualityFactor:
      console << " COEFFICIENT DE SURTENSION =" << formatF(v[0], 12, 4) << '\n';
      break;
    case MessageKind::NoEmissionScale:
      console << " ATTENTION, EMI2 NUL: CRITERE D EMISSION MIS A 0\n";
      break;
    case MessageKind::CannotSpeak:
      console << " ATTENTION, L AUTO ENTRETIEN NE PEUT AVOIR LIEU!\n";
      break;
    case MessageKind::FreedomWithoutCoupling:
      console << " ATTENTION, EXC1 NUL: LES TERMES DE COUPLAGE DE LA LIBERTE SONT NEGLIGES\n";
      break;
    case MessageKind::FreedomWithoutInputFlow:
      console << " ATTENTION, DEBIT D ENTREE NUL: LES TERMES EN ZT DE LA LIBERTE SONT NEGLIGES\n";
      break;
    case MessageKind::FreedomUndefinedTerm:
      console << " ATTENTION, UN TERME DE LA LIBERTE EST INDEFINI: IL EST NEGLIGE\n";
      break;
    case MessageKind::FreedomWithoutSlope:
      console << " ATTENTION, PENTE DU PREMIER MODE NULLE OU ABSENTE: LIBERTE MISE A 0\n";
      break;
    case MessageKind::UndefinedResults:
      console << " ATTENTION, DES RESULTATS DU DOIGTE " << m.number
              << " NE SONT PAS DEFINIS (ECRITS EN ETOILES)\n";
      break;
  }
}

void writeMessages(const Messages& messages, std::ostream& console) {
  for (int k = 1; k <= messages.size(); ++k) writeMessage(messages(k), console);
}

bool alsoInResults(MessageKind kind) {
  return kind == MessageKind::CannotSpeak || kind == MessageKind::UndefinedResults;
}

}  // namespace vexa
