// Finds the format of a plug-in path: a .vst3 bundle is VST 3; a library is VST 2 when it has
// the VST 2 entry, else VST 3 when it has the factory.
#include "host/Library.h"
#include "host/Plugin.h"

#include <filesystem>
#include <system_error>

namespace host {

std::unique_ptr<Plugin> LoadPlugin(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(path, error))
        throw HostError("cannot load plug-in '" + path + "': no such file");
    if (fs::is_directory(path, error)) {
        const fs::path bundle = fs::path(path).lexically_normal();
        const fs::path name = (bundle.filename().empty() ? bundle.parent_path() : bundle).stem();
        const fs::path library = bundle / "Contents" / "x86_64-linux" / (name.string() + ".so");
        if (!fs::exists(library, error))
            throw HostError("cannot load plug-in '" + path + "': not a VST 3 bundle (no " +
                            library.lexically_relative(bundle).string() + ")");
        return LoadVst3(library.string());
    }
    bool vst2 = false;
    bool vst3 = false;
    {
        const Library probe(path);
        vst2 = probe.Find<void*>("VSTPluginMain") || probe.Find<void*>("main");
        vst3 = probe.Find<void*>("GetPluginFactory") != nullptr;
    }
    if (vst2)
        return LoadVst2(path);
    if (vst3)
        return LoadVst3(path);
    throw HostError("cannot load plug-in '" + path + "': it exports no VST 2 or VST 3 entry");
}

} // namespace host
