#include "gui/controls/YViewerWindow.h"

#include "core/YTranslate.h"
#include "gui/controls/YScroller.h"

namespace {

constexpr bool kAutosize = true;

YString CaptionOrDefault(const YString& caption)
{
    return caption.IsEmpty() ? YTranslate(YString::BorrowStatic("Information")) : caption;
}

} // namespace

YViewerWindow::YViewerWindow(YControl* windowOwner, const YString& windowName, const YContentRef& text,
                             const YString& windowCaption, uint8_t taskbar)
    : YWindow(windowOwner, windowName, CaptionOrDefault(windowCaption), taskbar)
{
    viewer = new YViewer(this, YString::BorrowStatic("viewer"), text, kAutosize);
    viewer->SetControlType(TypeNoBackground);
    SetClientControl(viewer);
    AddOkCancelButtons(this, false);
}
