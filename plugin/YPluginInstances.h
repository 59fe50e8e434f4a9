#pragma once
// The plug-in instances of both host kinds and the module they share. The module lives while
// any counted instance lives. Making sure the module exists and counting the instance happen
// in one section under the module-creation lock, so that a module that one thread is creating
// is never destroyed by another thread's last instance going away in between.
#include <cstdint>

class YAudioPlugin;

// One instance's place in the instance count; a counted one is uncounted at destruction.
class YPluginInstanceCount
{
public:
    YPluginInstanceCount() = default;
    ~YPluginInstanceCount() { Release(); }
    YPluginInstanceCount(YPluginInstanceCount&& other) noexcept : counted_(other.counted_) { other.counted_ = false; }
    YPluginInstanceCount& operator=(YPluginInstanceCount&& other) noexcept;
    YPluginInstanceCount(const YPluginInstanceCount&) = delete;
    YPluginInstanceCount& operator=(const YPluginInstanceCount&) = delete;

    // Uncounts a counted instance (once); the last one destroys the module.
    void Release() noexcept;
    bool IsCounted() const { return counted_; }

private:
    friend void YEnsureModule(YPluginInstanceCount& count);
    bool counted_ = false;
};

// Makes sure the module exists and counts the instance, both under the module-creation lock
// (a counted instance stays counted once). Throws a YException, counting nothing, when the
// library could make no module.
void YEnsureModule(YPluginInstanceCount& count);

// Builds one effect shell and answers its YAudioPlugin base, or null when the effect could not
// be created. Defined by the layer that knows the shell; exceptions pass to the caller.
YAudioPlugin* YCreatePluginInstance();
