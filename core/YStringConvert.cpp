// The conversions of strings to and from byte arrays, built on the codecs.
#include "core/YString.h"

#include "core/YEncoding.h"
#include "system/YByteArray.h"
#include "system/YStream.h"

YByteArray YString::ToAnsi(bool zeroTerminate) const
{
    // A literal already holds the bytes (and its terminator): borrow them.
    if (IsLiteral())
        return YByteArray::Borrow(LiteralData(), GetLength() + (zeroTerminate ? 1 : 0));
    return YEncoding::ASCIICodec::Instance.Encode(*this, zeroTerminate);
}

YByteArray YString::ToUTF8(bool zeroTerminate) const
{
    return YEncoding::UTF8Codec::Instance.Encode(*this, zeroTerminate);
}

YByteArray YString::ToUTF8OrLiteral(bool zeroTerminate) const
{
    // A literal's bytes go out as they stand, borrowed and not re-encoded, so a byte above 127
    // stays one byte here, where ToUTF8 encodes the text.
    if (IsLiteral())
        return ToAnsi(zeroTerminate);
    return ToUTF8(zeroTerminate);
}

YByteArray YString::ToWide(bool zeroTerminate) const
{
    // An owned string lends its own zero-terminated units; valid while the string is unchanged.
    if (!IsLiteral())
        return YByteArray::Borrow(WideData(), 2 * (GetLength() + (zeroTerminate ? 1 : 0)));
    // A literal holds one byte per character, so there are no UTF-16 units to lend and the codec
    // has to produce them.
    return YEncoding::UTF16Codec::Instance.Encode(*this, zeroTerminate);
}

YByteArray& YString::ToUTF16Bytes(YByteArray& target, bool zeroTerminate) const
{
    // Counted in units, not bytes: "ab" with its terminator gives n = 3, so 6 bytes, the last two
    // (4 and 5) being the zero unit.
    const int32_t n = GetLength() + (zeroTerminate ? 1 : 0);
    target.MakePrivate();
    target.SetSize(2 * n);
    // Taken only after MakePrivate and SetSize, as either may change the storage.
    uint8_t* out = target.GetData();
    YEncoding::Detail::StoreUnitsLE(*this, out);
    if (zeroTerminate) {
        out[2 * n - 2] = 0;
        out[2 * n - 1] = 0;
    }
    return target;
}

void YString::AssignAnsiBytes(const YByteArray& bytes)
{
    *this = YEncoding::ASCIICodec::Instance.Decode(bytes);
}

void YString::AssignUTF16Bytes(const YByteArray& bytes)
{
    *this = YEncoding::UTF16Codec::Instance.Decode(bytes);
}

YString YString::FromUTF16Bytes(const YByteArray& bytes)
{
    YString result;
    result.AssignUTF16Bytes(bytes);
    return result;
}

void YString::WriteShortUTF8(YStream& stream) const
{
    YByteArray bytes = ToUTF8(false);
    // The length must fit the two-byte header, so 70000 encoded bytes are written as 65535.
    int32_t count = bytes.GetSize() < 65535 ? bytes.GetSize() : 65535;
    // Low byte first: a count of 300 (0x012C) is stored as 2C 01. An empty string writes just two
    // zero bytes.
    const uint8_t header[2] = {static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
    stream.Write(header, 2);
    if (count > 0)
        stream.Write(bytes.GetData(), count);
}
