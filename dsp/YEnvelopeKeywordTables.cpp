#include "dsp/YEnvelopeKeywordTables.h"

namespace {

const char* const kEnvelopePointTypeNames[] = {"Mode 1",   "Mode 2", "Mode 3", "Free 1", "Double 1",  "Smooth 1",
                                               "Smooth 2", "Stairs", "Pulses", "Saw",    "Triangles", "Sines"};

const char* const kEnvelopeSmoothingTypeNames[] = {"Mode 1", "Mode 2"};

} // namespace

constinit YKeywordTableData YEnvelopePointTypeKeywords(kEnvelopePointTypeNames, 12);
constinit YKeywordTableData YEnvelopeSmoothingTypeKeywords(kEnvelopeSmoothingTypeNames, 2);
