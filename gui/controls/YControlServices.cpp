/*
 * Connects the service interfaces to the concrete message boxes, help window, style dialog and
 * caption by forwarding each request. The objects come from the two Get methods, which return the
 * same instance on each call.
 */
#include "gui/controls/YControlServices.h"

#include "gui/controls/YCaptionPanel.h"
#include "gui/controls/YHelpWindow.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStyleConfiguration.h"

YStyle* YControlsGuiServices::CreateDefaultStyle()
{
    return new YTexturedStyle;
}

bool YControlsGuiServices::AskQuestion(const YString& text, YControl* owner)
{
    return ShowQuestionMessage(YContentRef(text, YContentData::DefaultTextFlags), owner, true);
}

bool YControlsGuiServices::RunHelpWindow(const YContentRef& content, YControl* owner, bool withGenerate)
{
    // Only the variant with generation has a result to report; the plain window yields false. The
    // leading :: selects the free function, since the bare name would find this method.
    if (withGenerate)
        return RunHelpWindowWithGenerate(content, owner, YString());
    ::RunHelpWindow(content, owner, YString());
    return false;
}

void YControlsGuiServices::ShowDocumentation(YControl*) {}

void YControlsGuiServices::ReportError(const YString& message, YControl* owner)
{
    ShowErrorMessage(YContentRef(message, YContentData::DefaultTextFlags), owner);
}

YTexturedStyle::ControlCaptionInstance* YControlsStyleServices::CreateCaptionInstance(YControl* control,
                                                                                      YTexturedStyle& style)
{
    return YTexturedCaptionInstance::Create(control, style);
}

bool YControlsStyleServices::ConfigureStyle(YControl* owner, YBaseStyle& style, bool textured)
{
    return YBaseStyleConfiguration::Run(owner, style, textured);
}

YControlsGuiServices& YControlsGuiServices::Get()
{
    // Being constinit, the object is initialised before any code runs, so constructors of other
    // static objects can already call Get.
    static constinit struct Leaf final : YControlsGuiServices
    {
    } services;
    return services;
}

YControlsStyleServices& YControlsStyleServices::Get()
{
    static constinit YControlsStyleServices services;
    return services;
}
