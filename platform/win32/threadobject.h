#pragma once
// An object per thread, made at its first use and destroyed when its thread ends. A
// thread_local object with a destructor would keep the library loaded past its last dlclose
// (the C library holds it until every thread that made one has ended), so the object lives on
// the heap behind a key whose destructor ends it. When the holder goes (the library unloads),
// the calling thread's object goes with it; those of threads still running then are left, as
// their thread must not call into unmapped code.
#include <pthread.h>

template <class T>
class Win32ThreadObject
{
public:
    Win32ThreadObject() { made_ = pthread_key_create(&key_, &End) == 0; }
    ~Win32ThreadObject()
    {
        if (!made_)
            return;
        T* mine = static_cast<T*>(pthread_getspecific(key_));
        pthread_setspecific(key_, nullptr);
        pthread_key_delete(key_);
        delete mine;
    }
    Win32ThreadObject(const Win32ThreadObject&) = delete;
    Win32ThreadObject& operator=(const Win32ThreadObject&) = delete;

    // The calling thread's object; null only when it cannot be kept (no key could be had).
    T* Get()
    {
        if (!made_)
            return nullptr;
        T* mine = static_cast<T*>(pthread_getspecific(key_));
        if (mine == nullptr) {
            mine = new T();
            if (pthread_setspecific(key_, mine) != 0) {
                delete mine;
                return nullptr;
            }
        }
        return mine;
    }
    // The calling thread's object when it has one.
    T* Find() const { return made_ ? static_cast<T*>(pthread_getspecific(key_)) : nullptr; }

private:
    static void End(void* object) { delete static_cast<T*>(object); }

    pthread_key_t key_{};
    bool made_ = false;
};
