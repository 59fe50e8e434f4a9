#include "system/YRSAStream.h"

#include <cstring>

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "system/YMemoryStream.h"

YRSAStream::YRSAStream(YStream* wrapped, int32_t keyBits) : YCryptoStream(wrapped)
{
    if (keyBits != 0)
        SetKeyLength(keyBits);
}

YRSAStream::~YRSAStream()
{
    e_.Free();
    d_.Free();
    n_.Free();
    work1_.Free();
    work2_.Free();
}

void YRSAStream::SetKeyLength(int32_t bits)
{
    if (bits <= 0 || bits > MaxKeyBits)
        throw YException(YString(), YTranslate("Invalid RSA key length."), 2);
    const int32_t w = (bits + 63) / 64;
    modulusLength_ = 8 * w;
    SetBlockSizes(4 * w, 8 * w);
    e_.Resize(2 * w);
    d_.Resize(2 * w);
    n_.Resize(2 * w);
}

void YRSAStream::EncodeBlock(const uint8_t* plain, uint8_t* transformed)
{
    const int32_t w = modulusLength_ / 8;
    YMemoryStream in;
    in.Attach(const_cast<uint8_t*>(plain), 4 * w);
    work1_.Resize(w);
    work1_.ReadFrom(in);
    work2_.PowerMod(work1_, e_, n_);
    work2_.Resize(2 * w);
    YMemoryStream out;
    out.Attach(transformed, 8 * w);
    work2_.WriteTo(out);
}

void YRSAStream::DecodeBlock(const uint8_t* transformed, uint8_t* plain)
{
    const int32_t w = modulusLength_ / 8;
    YMemoryStream in;
    in.Attach(const_cast<uint8_t*>(transformed), 8 * w);
    work1_.Resize(2 * w);
    work1_.ReadFrom(in);
    work2_.PowerMod(work1_, d_, n_);
    work2_.Resize(w);
    YMemoryStream out;
    out.Attach(plain, 4 * w);
    work2_.WriteTo(out);
}

void YRSAStream::GenerateKeys(bool randomExponent)
{
    const int32_t w = modulusLength_ / 8;
    if (w <= 0)
        throw YException(YString(), YTranslate("Big integer object has not been initialized."), 0);
    YBigInteger p, q, phi, pm1, qm1, check, quotient, remainder;
    for (;;) {
        p.Resize(w);
        p.MakeRandomPrime(50);
        q.Resize(w);
        do
            q.MakeRandomPrime(50);
        while (q.Compare(p) == 0);

        n_.Resize(2 * w);
        YBigArith::Multiply(n_.words, p.words, q.words, w);
        pm1.Resize(w);
        qm1.Resize(w);
        YBigArith::SubtractWord(pm1.words, p.words, 1, w);
        YBigArith::SubtractWord(qm1.words, q.words, 1, w);
        phi.Resize(2 * w);
        YBigArith::Multiply(phi.words, pm1.words, qm1.words, w);

        e_.Resize(2 * w);
        if (randomExponent)
            e_.MakeRandomPrime(2 * w + 50);
        else
            e_.SetWord(65537);

        d_.Resize(2 * w);
        YBigArith::InverseMod(d_.words, e_.words, phi.words, 2 * w);

        // (e * d - 1) mod phi must be 0, else start again.
        check.Resize(4 * w);
        YBigArith::Multiply(check.words, e_.words, d_.words, 2 * w);
        YBigArith::SubtractWord(check.words, check.words, 1, 4 * w);
        quotient.Resize(4 * w);
        remainder.Resize(4 * w);
        YBigArith::Divide(quotient.words, remainder.words, check.words, 4 * w, phi.words, 2 * w);
        if (remainder.SignificantLength() == 0)
            return;
    }
}

void YRSAStream::WriteKey(YStream& stream, bool privateKey)
{
    n_.WriteTo(stream);
    (privateKey ? d_ : e_).WriteTo(stream);
}

void YRSAStream::ReadKey(YStream& stream, bool privateKey)
{
    n_.ReadFrom(stream);
    (privateKey ? d_ : e_).ReadFrom(stream);
}

void YRSAStream::SetKeyFromText(const YString&, bool)
{
    ThrowNotImplemented("set crypto-stream key in text form");
}
