// The shell's GUI instance: the textured style with the user's "Style.cfg".
#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YTexturedStyle.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "system/YFile.h"
#include "system/YModule.h"

#include <memory>

namespace {

// The configuration of a first start, or of a "Style.cfg" that cannot be read.
void SetDefaultStyleConfiguration(YXmlItem& configuration)
{
    configuration.SetAttribute(YString("Style"), YString("Default (light)"));
    configuration.SetAttribute(YString("maincolor0"), YString("507C8783"));
    configuration.SetAttribute(YString("maincolor1"), YString("0A09E8FF"));
    configuration.SetAttribute(YString("maincolor2"), YString("EDA50BDC"));
    configuration.SetAttribute(YString("maincolor3"), YString("1277E3A6"));
}

void ReportUnreadable(const char* what, const YString& path, const YException& e)
{
    YDebugReport(
        YFormatter(YString("Could not read the {0} {1}: {2}")).Arg(what).Arg(path).Arg(e.GetMessage()).ToString());
}

} // namespace

bool YCorvalenAudioEffectPlugin::InitializeYWindows()
{
    return YBoundary("YCorvalenAudioEffectPlugin::InitializeYWindows", false, [] {
        if (YWindows::Get() != nullptr)
            return true;
        YWindowsModule* module = dynamic_cast<YWindowsModule*>(YTheModule.load());
        if (module == nullptr)
            return false;
        try {
            auto style = std::make_unique<YTexturedStyle>();
            const YString path = YPath::CombineRelative(module->GetModuleDataPath(), YString("Style.cfg"));
            auto configuration = std::make_unique<YXmlItem>();
            try {
                configuration->LoadFromFile(path);
            } catch (const YException& e) {
                // A first start has no file; only one that is there and cannot be read is news.
                if (YFile::Exists(path))
                    ReportUnreadable("style configuration", path, e);
                configuration = std::make_unique<YXmlItem>();
                SetDefaultStyleConfiguration(*configuration);
            }
            try {
                style->ReadConfiguration(configuration.get());
            } catch (const YException& e) {
                // No named style, or one that cannot be read: the style keeps no archive, and
                // the GUI instance gives it the default definition, which the plug-in carries.
                YString folder;
                style->GetStylesFolder(folder);
                ReportUnreadable("styles in", folder, e);
            }
            module->CreateWindows(style.release(), nullptr);
            return YWindows::Get() != nullptr;
        } catch (const YException&) {
            YShowWarning(YTranslate(YString("Could not load required resources. The software hasn't been installed "
                                            "correctly. Please reinstall the software and contact our support if it "
                                            "won't help.")));
            return false;
        }
    });
}
