#include "system/YHashStream.h"

#include <cstdlib>
#include <cstring>

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "system/YByteOrder.h"
#include "system/YMemoryStream.h"

namespace {

[[noreturn]] void ThrowNotSetUp()
{
    throw YException(YString(), YTranslate("Cryptographic hash stream has not been initialized."), 0);
}

inline uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

static const uint32_t kMD5Sines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

const int kMD5Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
const uint32_t kMD5Init[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
// Per-word multipliers of the variant (variant 0 leaves MD5's own initial words).
const uint32_t kMD5VariantMultipliers[4] = {0x9E3779B9u, 0x7F4A7C15u, 0x85EBCA6Bu, 0xC2B2AE35u};

// RIPEMD-160: message word order, rotations and constants of the left and right lines.
const uint8_t kRmdLeftWord[80] = {0,  1, 2,  3, 4,  5,  6, 7,  8, 9,  10, 11, 12, 13, 14, 15, 7,  4,  13, 1,
                                  10, 6, 15, 3, 12, 0,  9, 5,  2, 14, 11, 8,  3,  10, 14, 4,  9,  15, 8,  1,
                                  2,  7, 0,  6, 13, 11, 5, 12, 1, 9,  11, 10, 0,  8,  12, 4,  13, 3,  7,  15,
                                  14, 5, 6,  2, 4,  0,  5, 9,  7, 12, 2,  10, 14, 1,  3,  8,  11, 6,  15, 13};
const uint8_t kRmdRightWord[80] = {5,  14, 7,  0,  9,  2,  11, 4,  13, 6, 15, 8, 1,  10, 3,  12, 6, 11, 3, 7,
                                   0,  13, 5,  10, 14, 15, 8,  12, 4,  9, 1,  2, 15, 5,  1,  3,  7, 14, 6, 9,
                                   11, 8,  12, 2,  10, 0,  4,  13, 8,  6, 4,  1, 3,  11, 15, 0,  5, 12, 2, 13,
                                   9,  7,  10, 14, 12, 15, 10, 4,  1,  5, 8,  7, 6,  2,  13, 14, 0, 3,  9, 11};
const uint8_t kRmdLeftShift[80] = {11, 14, 15, 12, 5, 8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  7,  6,  8,  13,
                                   11, 9,  7,  15, 7, 12, 15, 9,  11, 7,  13, 12, 11, 13, 6,  7,  14, 9,  13, 15,
                                   14, 8,  13, 6,  5, 12, 7,  5,  11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,
                                   8,  6,  5,  12, 9, 15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
const uint8_t kRmdRightShift[80] = {8,  9,  9,  11, 13, 15, 15, 5, 7,  7,  8,  11, 14, 14, 12, 6,  9,  13, 15, 7,
                                    12, 8,  9,  11, 7,  7,  12, 7, 6,  15, 13, 11, 9,  7,  15, 11, 8,  6,  6,  14,
                                    12, 13, 5,  14, 13, 13, 7,  5, 15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,
                                    12, 5,  15, 8,  8,  5,  12, 9, 12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
const uint32_t kRmdLeftK[5] = {0x00000000u, 0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xA953FD4Eu};
const uint32_t kRmdRightK[5] = {0x50A28BE6u, 0x5C4DD124u, 0x6D703EF3u, 0x7A6D76E9u, 0x00000000u};
const uint32_t kRmdInit[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

inline uint32_t RmdF(int round, uint32_t x, uint32_t y, uint32_t z)
{
    switch (round) {
    case 0:
        return x ^ y ^ z;
    case 1:
        return (x & y) | (~x & z);
    case 2:
        return (x | ~y) ^ z;
    case 3:
        return (x & z) | (y & ~z);
    default:
        return x ^ (y | ~z);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// YHashStream

YHashStream::YHashStream() = default;

YHashStream::~YHashStream()
{
    std::free(block_);
}

void YHashStream::SetBlockSize(int32_t size)
{
    std::free(block_);
    block_ = size > 0 ? static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1)) : nullptr;
    if (size > 0 && block_ == nullptr)
        throw YException(YString(), YTranslate("Out of memory."), 0);
    blockSize_ = size > 0 ? size : 0;
    fill_ = 0;
}

void YHashStream::Write(const void* data, int32_t count)
{
    if (blockSize_ <= 0 || block_ == nullptr)
        ThrowNotSetUp();
    if (count <= 0)
        return;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (count >= blockSize_ - fill_) {
        const int32_t room = blockSize_ - fill_;
        std::memcpy(block_ + fill_, p, static_cast<size_t>(room));
        ProcessBlock(block_);
        fill_ = 0;
        p += room;
        count -= room;
    }
    std::memcpy(block_ + fill_, p, static_cast<size_t>(count));
    fill_ += count;
}

void YHashStream::Reset()
{
    fill_ = 0;
}

void YHashStream::Finish()
{
    if (fill_ > 0 && block_ != nullptr) {
        std::memset(block_ + fill_, 0, static_cast<size_t>(blockSize_ - fill_));
        ProcessBlock(block_);
        fill_ = 0;
    }
}

void YHashStream::ProcessBlock(const uint8_t*) {}

YString YHashStream::GetDigestHex()
{
    YMemoryStream digest;
    WriteDigest(digest);
    YString text;
    digest.ReadAllHex(text, true);
    return text;
}

// ---------------------------------------------------------------------------------------------
// YMD5Stream

YMD5Stream::YMD5Stream(int32_t variant) : variant_(variant)
{
    Reset();
}

void YMD5Stream::Reset()
{
    YHashStream::Reset();
    bitCountLow_ = 0;
    bitCountHigh_ = 0;
    for (int i = 0; i < 4; ++i)
        state_[i] = kMD5Init[i] + static_cast<uint32_t>(variant_) * kMD5VariantMultipliers[i];
}

void YMD5Stream::Write(const void* data, int32_t count)
{
    if (count <= 0)
        return;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t index = (bitCountLow_ >> 3) & 0x3F;
    const uint32_t bits = static_cast<uint32_t>(count) << 3;
    bitCountLow_ += bits;
    if (bitCountLow_ < bits)
        ++bitCountHigh_;
    bitCountHigh_ += static_cast<uint32_t>(count) >> 29;

    uint32_t n = static_cast<uint32_t>(count);
    const uint32_t room = 64 - index;
    uint32_t i = 0;
    if (n >= room) {
        std::memcpy(buffer_ + index, p, room);
        Transform(buffer_);
        for (i = room; i + 63 < n; i += 64)
            Transform(p + i);
        index = 0;
    }
    std::memcpy(buffer_ + index, p + i, n - i);
}

void YMD5Stream::Finish()
{
    uint8_t length[8];
    YStoreLE32(length, bitCountLow_);
    YStoreLE32(length + 4, bitCountHigh_);
    const uint32_t index = (bitCountLow_ >> 3) & 0x3F;
    const uint32_t padding = index < 56 ? 56 - index : 120 - index;
    uint8_t pad[64] = {0x80};
    Write(pad, static_cast<int32_t>(padding));
    Write(length, 8);
}

void YMD5Stream::WriteDigest(YStream& target)
{
    uint8_t digest[16];
    for (int i = 0; i < 4; ++i)
        YStoreLE32(digest + 4 * i, state_[i]);
    target.Write(digest, 16);
}

int32_t YMD5Stream::GetDigestSize()
{
    return 16;
}

void YMD5Stream::Transform(const uint8_t* block)
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = YLoadLE32(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        const int round = i >> 4;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            g = i;
            break;
        case 1:
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
            break;
        case 2:
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
            break;
        default:
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
            break;
        }
        const uint32_t t = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kMD5Sines[i] + x[g], kMD5Shifts[round][i & 3]);
        a = t;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

YString YMD5Stream::HashText(const YString& text)
{
    YMD5Stream md5(0);
    const YByteArray bytes = text.ToAnsi(false);
    if (bytes.GetSize() > 0)
        md5.Write(bytes.GetData(), bytes.GetSize());
    md5.Finish();
    return md5.GetDigestHex();
}

// ---------------------------------------------------------------------------------------------
// YRIPEMDStream

YRIPEMDStream::YRIPEMDStream()
{
    SetBlockSize(64);
    Reset();
}

void YRIPEMDStream::Reset()
{
    YHashStream::Reset();
    std::memcpy(state_, kRmdInit, sizeof(state_));
    byteCountLow_ = 0;
    byteCountHigh_ = 0;
}

void YRIPEMDStream::ProcessBlock(const uint8_t* block)
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = YLoadLE32(block + 4 * i);
    Compress(words);
    byteCountLow_ += 64;
    if (byteCountLow_ < 64)
        ++byteCountHigh_;
}

void YRIPEMDStream::Compress(const uint32_t* x)
{
    uint32_t al = state_[0], bl = state_[1], cl = state_[2], dl = state_[3], el = state_[4];
    uint32_t ar = al, br = bl, cr = cl, dr = dl, er = el;
    for (int j = 0; j < 80; ++j) {
        const int round = j >> 4;
        uint32_t t =
            RotateLeft(al + RmdF(round, bl, cl, dl) + x[kRmdLeftWord[j]] + kRmdLeftK[round], kRmdLeftShift[j]) + el;
        al = el;
        el = dl;
        dl = RotateLeft(cl, 10);
        cl = bl;
        bl = t;
        t = RotateLeft(ar + RmdF(4 - round, br, cr, dr) + x[kRmdRightWord[j]] + kRmdRightK[round], kRmdRightShift[j]) +
            er;
        ar = er;
        er = dr;
        dr = RotateLeft(cr, 10);
        cr = br;
        br = t;
    }
    const uint32_t t = state_[1] + cl + dr;
    state_[1] = state_[2] + dl + er;
    state_[2] = state_[3] + el + ar;
    state_[3] = state_[4] + al + br;
    state_[4] = state_[0] + bl + cr;
    state_[0] = t;
}

void YRIPEMDStream::Finish()
{
    const uint32_t pending = static_cast<uint32_t>(fill_);
    byteCountLow_ += pending;
    if (byteCountLow_ < pending)
        ++byteCountHigh_;
    uint32_t words[16] = {};
    for (uint32_t i = 0; i < pending; ++i)
        words[i >> 2] |= static_cast<uint32_t>(block_[i]) << (8 * (i & 3));
    words[pending >> 2] |= 0x80u << (8 * (pending & 3));
    if (pending > 55) {
        Compress(words);
        std::memset(words, 0, sizeof(words));
    }
    words[14] = byteCountLow_ << 3;
    words[15] = (byteCountLow_ >> 29) | (byteCountHigh_ << 3);
    Compress(words);
    fill_ = 0;
}

void YRIPEMDStream::WriteDigest(YStream& target)
{
    uint8_t digest[20];
    for (int i = 0; i < 5; ++i)
        YStoreLE32(digest + 4 * i, state_[i]);
    target.Write(digest, 20);
}

int32_t YRIPEMDStream::GetDigestSize()
{
    return 20;
}

void YRIPEMDStream::HashText(const YString& text, YStream& target)
{
    YRIPEMDStream ripemd;
    text.WriteShortUTF8(ripemd);
    ripemd.Finish();
    ripemd.WriteDigest(target);
}
