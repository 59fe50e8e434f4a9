// Feeds arbitrary bytes to the STML parser as markup, then copies the document and measures
// and draws both into a small bitmap through a table-driven style. The parser may reject
// only what the tokenizer rejects; nothing may crash, hang or grow without bound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/YObject.h"
#include "graphics/YBitmap.h"
#include "gui/core/stml/YSTML.h"
#include "support/YStyleStub.h"
#include "support/YSyntheticFont.h"

namespace {

struct Setup
{
    Setup() : bitmap(200, 100, false), drawer(&control, &style)
    {
        fonts[1].advance = 7;
        fonts[3].advance = 4;
        fonts[5].advance = 12;
        for (int32_t i = 0; i < YStyleStub::FontCount; ++i)
            style.fonts[i] = &fonts[i];
        icon.Create(5, 5, false);
        for (int32_t i = 0; i < YStyleStub::IconCount; i += 3)
            style.icons[i] = &icon;
        style.bitmaps[1] = &icon;
        style.metrics[19] = 16;
        drawer.SetBitmap(&bitmap);
    }

    YSyntheticFont fonts[YStyleStub::FontCount];
    YBitmap icon;
    YStyleStub style;
    YStubControl control;
    YBitmap bitmap;
    YStubDrawer drawer;
};

void Render(YSTML& document, YStubDrawer& drawer)
{
    int32_t widest = 0;
    document.MeasureText(&drawer, 200, &widest, -1);
    document.GetMinimalTextWidth(&drawer, 0);
    document.GetTextLineHeight(&drawer, 0);
    document.DrawInRectangle(&drawer, 0, 0, 199, 99, false, -1, YColor(0, 0, 0, 0));
    document.DrawInRectangle(&drawer, -20, 10, 150, 60, true, 2, YColor(10, 20, 30, 255));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup* setup = new Setup();
    if (size > (1u << 16))
        return 0;
    const YString text = YString::CopyFromAnsi(reinterpret_cast<const char*>(data), static_cast<int>(size));
    YBitmap image(3, 4, false);
    YSTML document;
    document.singleLine = size > 0 && (data[0] & 1) != 0;
    document.AddImage(7, 0, reinterpret_cast<intptr_t>(&image));
    document.AddImage(8, 1, 12);
    document.AddImage(9, 2, 1);
    try {
        document.SetText(text);
    } catch (const YException&) {
        // The tokenizer's own syntax errors; the document keeps what was parsed.
    }
    YSTML copy(document);
    Render(document, setup->drawer);
    Render(copy, setup->drawer);
    copy.FitWidthToHeight(&setup->drawer, 30, 0);
    return 0;
}
