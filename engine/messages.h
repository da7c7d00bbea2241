#pragma once
// The console lines of one fingering's computation, kept as data while it is computed and
// written out afterwards, in the order they were produced. A message carries the numbers its line
// shows, so writing it needs nothing else; computing a fingering therefore prints nothing,
// formats nothing and allocates nothing.

#include <cstdint>
#include <ostream>

#include "table.h"

namespace vexa {

enum class MessageKind : std::uint8_t {
  Corrections,           // CLINT and CLOUT of the fingering                    values: CLINT, CLOUT
  CrossingCount,         // modes found in the sweep                             number: NZ
  TooManyCrossings,      // more crossings than the mode list holds             number: crossings
  Crossing,              // one crossing: number: i; values: AB(i), AB(i + 1), OR(i), OR(i + 1)
  BelowFirstMode,        // the target lies below the first mode found
  AboveLastMode,         // the target lies at or above the last mode found
  Intonation,            // values: OREF, OTUBE, CENTS
  Reed,                  // values: MA, KA, OMEGAR
  ProfileTooLong,        // the pressure profile holds more points than its tables
  NoInputFlow,           // losses without input flow: no wall loss, ZRE = 0
  NoDissipatedPower,     // losses: PCR and PCV set to 0
  NoQualityFactor,       // Q set to 0
  QualityFactor,         // values: Q
  NoEmissionScale,       // EMI2 = 0: emission set to 0
  CannotSpeak,           // the bandwidth exceeds EMI1 (also written before the result block)
  FreedomWithoutCoupling,
  FreedomWithoutInputFlow,
  FreedomUndefinedTerm,
  FreedomWithoutSlope,
  UndefinedResults,      // number: the fingering (also written before the result block)
};

struct Message {
  MessageKind kind = MessageKind::Corrections;
  int number = 0;
  float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The messages of one fingering, in order. The capacity covers the longest possible fingering
// (twenty crossing lines and nine harmonics among them) with room to spare.
class Messages {
 public:
  static constexpr int capacity = 64;

  void clear() { count_ = 0; }
  void add(MessageKind kind, int number = 0, float v0 = 0.0f, float v1 = 0.0f, float v2 = 0.0f,
           float v3 = 0.0f) {
    Message& m = items_(++count_);
    m.kind = kind;
    m.number = number;
    m.values[0] = v0;
    m.values[1] = v1;
    m.values[2] = v2;
    m.values[3] = v3;
  }
  int size() const { return count_; }
  const Message& operator()(int k) const { return items_(k); }

 private:
  Table<Message, capacity> items_;
  int count_ = 0;
};

// The console line (or two lines) of a message, each ending with a line end.
void writeMessage(const Message& message, std::ostream& console);

// Every message in order.
void writeMessages(const Messages& messages, std::ostream& console);

// Whether the message also goes into "mibo25.out", just before the fingering's result block.
bool alsoInResults(MessageKind kind);

}  // namespace vexa
