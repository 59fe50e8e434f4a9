#pragma once
// The shipped style definition for one colour scheme, with every resource it names.
#include "StyleArchiveWriter.h"
#include "StyleArt.h"

#include <string>

namespace stylegen {

struct StyleOptions
{
    // The font file carried as the resource the fonts' "id" names; empty leaves it out (the
    // fuzz harness adds its own under the name "font").
    std::string fontFile;
    std::string fontId = "DejaVuSans.ttf";
    // Drawn: the artwork. Tiny: every image as a 2 x 2 placeholder, every other one compressed;
    // CursorsOnly: just the required cursors, as placeholders (both for fuzz seeds).
    enum class Images
    {
        Drawn,
        Tiny,
        CursorsOnly
    };
    Images images = Images::Drawn;
};

// Fills the root element (any name) with the whole definition and adds the resources.
void WriteDefinition(YXmlItem& root, StyleArchiveWriter& archive, const Scheme& scheme, const StyleOptions& options);

} // namespace stylegen
