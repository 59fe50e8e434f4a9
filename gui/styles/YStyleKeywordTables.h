#pragma once
// Keyword table of the style metric keys.
#include "core/YKeywordTable.h"

extern YKeywordTableData YStyleMetricKeywords;
