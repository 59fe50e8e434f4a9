#pragma once
// The shipped style definition for one colour scheme, with every resource it names.
#include "StyleArchiveWriter.h"
#include "StyleArt.h"

#include <string>

namespace stylegen {

struct StyleOptions
{
    // The font file carried as the fonts' "id" resource; empty leaves it out (fuzz seeds).
    std::string fontFile;
    // Without artwork only the required cursors go in, as tiny images (fuzz seeds).
    bool artwork = true;
};

// Fills the root element (any name) with the whole definition and adds the resources.
void WriteDefinition(YXmlItem& root, StyleArchiveWriter& archive, const Scheme& scheme, const StyleOptions& options);

} // namespace stylegen
