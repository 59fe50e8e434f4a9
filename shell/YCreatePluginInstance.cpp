// One plug-in instance of the product: the effect shell around the product's effect.
#include "plugin/YPluginInstances.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

YAudioPlugin* YCreateEffectShellInstance(YPluginInterfaceFunction function)
{
    YCorvalenAudioEffectPlugin* shell = new YCorvalenAudioEffectPlugin();
    try {
        shell->Initialize(YString("YOmbrel"), YString("Corvalen"), function, YEditorSize{500, 100});
    } catch (...) {
        delete shell;
        throw;
    }
    // An effect that could not be created leaves no instance.
    if (!shell->HasEffect()) {
        delete shell;
        return nullptr;
    }
    return shell;
}

YAudioPlugin* YCreatePluginInstance()
{
    return YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
}
