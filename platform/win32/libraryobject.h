#pragma once
// An object of the layer made at its first use, by whichever thread comes first, and kept past
// every static destructor (statics that hold windows or GDI objects may still reach it while
// they go). Only an unloading library gives it back, as its last step (Take), so that nothing
// of it stays behind in the host.
#include <atomic>

template <class T>
class Win32LibraryObject
{
public:
    constexpr Win32LibraryObject() = default;
    Win32LibraryObject(const Win32LibraryObject&) = delete;
    Win32LibraryObject& operator=(const Win32LibraryObject&) = delete;

    T& Get()
    {
        T* object = object_.load(std::memory_order_acquire);
        if (object == nullptr) {
            auto* made = new T;
            if (object_.compare_exchange_strong(object, made, std::memory_order_acq_rel))
                object = made;
            else
                delete made;
        }
        return *object;
    }
    // The object when it was made, else null.
    T* Find() const { return object_.load(std::memory_order_acquire); }
    // Hands the object over (the caller deletes it); the next Get makes a new one.
    T* Take() { return object_.exchange(nullptr, std::memory_order_acq_rel); }

private:
    std::atomic<T*> object_{nullptr};
};
