#pragma once
// How a new colour combines with the pixel already in a bitmap.
#include <cstdint>

enum class YColorOp : int32_t
{
    None = 0,
    Alphablend = 1,
    Modulate = 2,
    Copy = 3,
    Overlay = 4,
    Color = 5,
    Invert = 6,
    Add = 7,
    Subtract = 8,
    Lighten = 9,
    Darken = 10,
    Difference = 11,
    IncContrast = 12,
    DecContrast = 13,
    LightenByContrast = 14,
    DarkenByContrast = 15,
    AddAndOverflow = 16,
};

// Expands X(op) for every operation 1 to 16: the explicit instantiations of the kernels.
#define Y_FOR_EACH_COLOR_OP(X)                                                                              \
    X(Alphablend)                                                                                           \
    X(Modulate) X(Copy) X(Overlay) X(Color) X(Invert) X(Add) X(Subtract) X(Lighten) X(Darken) X(Difference) \
        X(IncContrast) X(DecContrast) X(LightenByContrast) X(DarkenByContrast) X(AddAndOverflow)

// Runs run.template operator()<Op>() for the kernel instance of op, once per call (never per
// pixel); operations outside 1 to 16 run nothing and answer false.
template <class Run>
bool YDispatchColorOp(YColorOp op, Run&& run)
{
    switch (op) {
    case YColorOp::Alphablend:
        run.template operator()<YColorOp::Alphablend>();
        return true;
    case YColorOp::Modulate:
        run.template operator()<YColorOp::Modulate>();
        return true;
    case YColorOp::Copy:
        run.template operator()<YColorOp::Copy>();
        return true;
    case YColorOp::Overlay:
        run.template operator()<YColorOp::Overlay>();
        return true;
    case YColorOp::Color:
        run.template operator()<YColorOp::Color>();
        return true;
    case YColorOp::Invert:
        run.template operator()<YColorOp::Invert>();
        return true;
    case YColorOp::Add:
        run.template operator()<YColorOp::Add>();
        return true;
    case YColorOp::Subtract:
        run.template operator()<YColorOp::Subtract>();
        return true;
    case YColorOp::Lighten:
        run.template operator()<YColorOp::Lighten>();
        return true;
    case YColorOp::Darken:
        run.template operator()<YColorOp::Darken>();
        return true;
    case YColorOp::Difference:
        run.template operator()<YColorOp::Difference>();
        return true;
    case YColorOp::IncContrast:
        run.template operator()<YColorOp::IncContrast>();
        return true;
    case YColorOp::DecContrast:
        run.template operator()<YColorOp::DecContrast>();
        return true;
    case YColorOp::LightenByContrast:
        run.template operator()<YColorOp::LightenByContrast>();
        return true;
    case YColorOp::DarkenByContrast:
        run.template operator()<YColorOp::DarkenByContrast>();
        return true;
    case YColorOp::AddAndOverflow:
        run.template operator()<YColorOp::AddAndOverflow>();
        return true;
    default:
        return false;
    }
}
