#pragma once
// Signal generator: for now its shape names and the split of a shape position.
#include "core/YKeywordTable.h"

class YSignalGenerator
{
public:
    static constexpr int ShapeCount = 16;
    // The 16 shape names, indexed by shape.
    static const char* ShapeNames[ShapeCount];

    // Splits a shape position into the lower shape's index and the fraction toward the next.
    static double SplitShape(double s, int& index);
};

// The keyword table over the shape names.
extern YKeywordTableData YSignalGeneratorShapeKeywords;

extern YKeywordTableData YSignalGeneratorModeKeywords;   // signal generator "Mode"
