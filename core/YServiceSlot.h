#pragma once
// The one installed implementation of a layer's services: the layer that declares the
// interface reads it, the layer above installs it at start-up. An interface derives from its
// own slot: class YFooServices : public YServiceSlot<YFooServices>.

template <class Services>
class YServiceSlot
{
public:
    // Not owned; null removes it.
    static void Install(Services* services) { installed_ = services; }
    static Services* Get() { return installed_; }

protected:
    ~YServiceSlot() = default;

private:
    static inline constinit Services* installed_ = nullptr;
};
