#include "records/formats.h"

#include "platform/run/program_end.h"

namespace {

// Elektor is known by a blank and a colon in the middle of the line and is
// tested before the formats known by their first character: a line like
// "S1 0000:..." is an Elektor record.
constexpr const FormatFacts* kDetectionOrder[] = {
    &kIntelFacts, &kElektorFacts, &kMotorolaFacts, &kMosTechnologyFacts, &kTektronixFacts};

}  // namespace

const FormatFacts& FactsOf(RecordFormat format) {
  switch (format) {
    case Intel: return kIntelFacts;
    case Elektor: return kElektorFacts;
    case Motorola: return kMotorolaFacts;
    case MosTechnology: return kMosTechnologyFacts;
    case Tektronix: return kTektronixFacts;
  }
  ConsistencyStop("no text record format " + std::to_string(format));
}

const FormatFacts* DetectFormat(std::string_view line) {
  for (const FormatFacts* facts : kDetectionOrder)
    if (facts->recognises(line)) return facts;
  return nullptr;
}
