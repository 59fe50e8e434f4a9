#pragma once
// Keyword tables of the envelopes' settings: control point types and smoothing types.
#include "core/YKeywordTable.h"

extern YKeywordTableData YEnvelopePointTypeKeywords;     // envelope control point "Type"
extern YKeywordTableData YEnvelopeSmoothingTypeKeywords; // "SmoothingType"
