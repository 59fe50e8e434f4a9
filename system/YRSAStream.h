#pragma once
// Textbook RSA as a cipher stream, over the library's own unsigned multi-precision integers
// (system/YBigInteger.h).
#include <cstdint>

#include "system/YBigInteger.h"
#include "system/YCipherStream.h"

class YRSAStream : public YCryptoStream
{
public:
    // Key lengths above this many bits would overrun the fixed arithmetic scratch space.
    static constexpr int32_t MaxKeyBits = 6400;

    explicit YRSAStream(YStream* wrapped, int32_t keyBits = 0);
    ~YRSAStream() override;

    void EncodeBlock(const uint8_t* plain, uint8_t* transformed) override;
    void DecodeBlock(const uint8_t* transformed, uint8_t* plain) override;
    // Above MaxKeyBits (or 0 and below) throws "Invalid argument." (code 2).
    void SetKeyLength(int32_t bits) override;
    void GenerateKeys(bool randomExponent) override;
    void WriteKey(YStream& stream, bool privateKey) override;
    void ReadKey(YStream& stream, bool privateKey) override;
    // Not implemented: "set crypto-stream key in text form".
    void SetKeyFromText(const YString& text, bool flag) override;

    int32_t GetModulusLength() const { return modulusLength_; }
    const YBigInteger& GetE() const { return e_; }
    const YBigInteger& GetD() const { return d_; }
    const YBigInteger& GetN() const { return n_; }

private:
    int32_t modulusLength_ = 0;
    YBigInteger e_;
    YBigInteger d_;
    YBigInteger n_;
    YBigInteger work1_;
    YBigInteger work2_;
};
