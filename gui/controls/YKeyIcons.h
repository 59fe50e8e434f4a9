#pragma once
// The little pictures of the edit fields and the on-screen keyboard: a keyboard for the "Key"
// button (19 x 11), Enter (24 x 12) and Backspace (20 x 5), kept as constant blocks in the
// alpha-mask format that YAlphaMask::LoadFromMemory reads.
#include <cstdint>

struct YMaskBlock
{
    const uint8_t* data;
    int32_t size;
};

YMaskBlock YKeyIconBlock();
YMaskBlock YEnterIconBlock();
YMaskBlock YBackspaceIconBlock();
