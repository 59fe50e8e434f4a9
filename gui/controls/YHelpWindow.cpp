#include "gui/controls/YHelpWindow.h"

#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YViewerWindow.h"
#include "gui/core/layout/YLayout.h"
#include "gui/core/window/YWindows.h"

namespace {

constexpr int32_t kMinimalClientWidth = 400;
constexpr uint8_t kButtonTextFlags = 24;

int32_t RunWindow(const YContentRef& content, YControl* owner, const YString& caption, bool withGenerate)
{
    YWindows* windows = YWindows::Get();
    const int32_t saved = windows != nullptr ? windows->forcedCursor : -1;
    ClearForcedCursor();
    int32_t result = 0;
    try {
        YViewerWindow window(owner, YString::BorrowStatic("help"), content, caption, 1);
        window.autoSaveState = 0;
        window.minimalClientWidth = kMinimalClientWidth;
        if (withGenerate) {
            YControl* ok = nullptr;
            for (YControl* child : window.children)
                if (child->GetName() == YString::BorrowStatic("okbutton"))
                    ok = child;
            auto* generate =
                new YButton(&window, YString::BorrowStatic("Generate"),
                            YContentRef(YTranslate(YString::BorrowStatic("View in web browser")), kButtonTextFlags));
            generate->modalValue = YHelpGenerateResult;
            generate->SetHelpText(YTranslate(YString::BorrowStatic(
                "<name>View in web browser button</name> generates the documentation as HTML and opens it in your "
                "web browser. This has a few advantages. First you can control the layout, font sizes etc., the "
                "same way you are used to in your browser. Second, you can browse it offline, thus without having "
                "the software open, on your mobile for instance.")));
            if (ok != nullptr && ok->placingLayout != nullptr) {
                YLayout* row = ok->placingLayout;
                row->AddControl(generate);
                row->children.RemoveAt(row->children.GetCount() - 1);
                row->children.Insert(0, generate);
            }
        }
        result = window.ShowModal(owner);
    } catch (...) {
        RestoreForcedCursor(saved);
        throw;
    }
    RestoreForcedCursor(saved);
    return result;
}

} // namespace

void RunHelpWindow(const YContentRef& content, YControl* owner, const YString& caption)
{
    RunWindow(content, owner, caption, false);
}

bool RunHelpWindowWithGenerate(const YContentRef& content, YControl* owner, const YString& caption)
{
    return RunWindow(content, owner, caption, true) == YHelpGenerateResult;
}
