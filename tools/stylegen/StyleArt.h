#pragma once
// The artwork of the shipped styles, drawn for one colour scheme: the standard icons,
// bitmaps and cursors by their names, and the control textures by their resource names.
#include "StyleCanvas.h"

#include <string>
#include <vector>

namespace stylegen {

struct Scheme
{
    bool dark = true;
    YColor window, panel, field, edge, face, faceLow, faceHover, faceDown, text, textDim, ink, accent, accentLow;
    YColor good, bad, warning, info, folder, caption, captionLow, shadow;
};

Scheme DarkScheme();
Scheme LightScheme();

// 16 x 16; name as in the icon table ("left" ... "phone").
Canvas DrawIcon(const Scheme& scheme, const std::string& name);
// 32 x 32; "yes", "no", "notice", "question", "exclamation".
Canvas DrawBitmap(const Scheme& scheme, const std::string& name);

struct CursorArt
{
    Canvas image;
    int32_t hotX = 0;
    int32_t hotY = 0;
};
// 32 x 32 with its hot spot; name as in the cursor table ("arrow" ... "hollow").
CursorArt DrawCursor(const std::string& name);

struct Texture
{
    std::string id;
    Canvas image;
};
// Every control texture the definition names.
std::vector<Texture> DrawTextures(const Scheme& scheme);

} // namespace stylegen
