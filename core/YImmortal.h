#pragma once
// Holds a library-wide object for the whole process without a static destructor. The
// library's shut-down step empties such objects; it runs after the static destructors of
// the other units, so an ordinary destructor would release them first.

template <class T>
class YImmortal
{
public:
    constexpr YImmortal() : value_() {}
    ~YImmortal() {}
    YImmortal(const YImmortal&) = delete;
    YImmortal& operator=(const YImmortal&) = delete;

    T& operator*() noexcept { return value_; }
    const T& operator*() const noexcept { return value_; }
    T* operator->() noexcept { return &value_; }
    const T* operator->() const noexcept { return &value_; }

private:
    union
    {
        T value_;
    };
};
