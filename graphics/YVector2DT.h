#pragma once
// An x, y pair: points and sizes.

template <class T>
struct YVector2DT
{
    T x{};
    T y{};
};
