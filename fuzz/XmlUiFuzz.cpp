// Loads arbitrary bytes as an XML user-interface description into a panel of a headless window,
// then arranges and paints the window once. A failure must be a YException that leaves what
// was built in the tree; nothing may crash, leak or hang. Inputs with a number above 4096 are
// passed over: a control may rightly ask for a bitmap as large as the layer allows.
#include <cstdint>
#include <cstdlib>

#include "YFuzzCheck.h"
#include "YFuzzInputs.h"
#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindows.h"
#include "gui/core/xml/YXmlLoader.h"
#include "gui/graphs/YGraphEditor.h"
#include "support/YGuiTestKit.h"
#include "support/YSyntheticFont.h"

namespace {

struct Setup
{
    Setup()
    {
        YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators);
        YControl::YXmlLoader::AddLayerRegistration(&YRegisterGraphCreators);
        gui = new YGuiEnvironment;
        gui->style->font = &font;
        icon.Create(16, 16, false);
        gui->style->icon = &icon;
        window = new YWindow(nullptr, YString("fuzzed"), YString("Fuzzed"), 1);
        window->width = 300;
        window->height = 200;
    }
    ~Setup() { delete gui; }

    YSyntheticFont font;
    YBitmap icon;
    YGuiEnvironment* gui = nullptr;
    YControl* window = nullptr;
};

bool HasLargeNumber(const YXmlItem& item, int32_t depth)
{
    for (int32_t i = 0; i < item.GetAttributeCount(); ++i) {
        const YString& value = item.GetAttributeAt(i).Value;
        const int64_t number = value.ToInt64();
        if (number > 4096 || number < -4096)
            return true;
    }
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
        if (HasLargeNumber(*item.GetSubItemAt(i), depth + 1))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup* setup = &YFuzzSetupOnce<Setup>();
    if (size > (1u << 16))
        return 0;
    YXmlItem description;
    if (!YFuzzReadXml(data, size, description))
        return 0;
    if (HasLargeNumber(description, 0))
        return 0;
    auto* panel = new YPanel(setup->window, YString("panel"), false);
    setup->window->SetClientControl(panel);
    try {
        panel->LoadFromXml(&description);
    } catch (const YException&) {
        // What was built stays in the tree and goes with the panel.
    }
    try {
        setup->window->Arrange();
        setup->window->PropagateDirtyRects(nullptr);
        setup->window->RenderDirty();
    } catch (const YException&) {
    }
    setup->window->SetClientControl(nullptr);
    delete panel;
    YFuzzCheck(setup->window->children.GetCount() == 0, "a control outlived its panel");
    return 0;
}
