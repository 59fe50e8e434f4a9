#pragma once
// Write-only streams that feed every byte written into a message digest: MD5 (RFC 1321) and
// RIPEMD-160. After Finish the digest is written to another stream or taken as hex text.
#include <cstdint>

#include "core/YString.h"
#include "system/YStream.h"

class YHashStream : public YStream
{
public:
    YHashStream();
    ~YHashStream() override;

    // Gathers bytes into the block and processes every full block. A block size of 0 (a hash
    // stream nobody set up) throws "Cryptographic hash stream has not been initialized." (0).
    void Write(const void* data, int32_t count) override;

    // Added operations, in slot order.
    virtual void Reset();
    // Completes the digest; the base pads a partial block with zeros and processes it.
    virtual void Finish();
    virtual void WriteDigest(YStream& target) = 0;
    virtual int32_t GetDigestSize() = 0;
    virtual void ProcessBlock(const uint8_t* block);

    // The digest as upper-case hexadecimal text.
    YString GetDigestHex();

protected:
    // Allocates a block of the given size (owned) and empties it.
    void SetBlockSize(int32_t size);

    int32_t blockSize_ = 0;
    int32_t fill_ = 0;
    uint8_t* block_ = nullptr;
};

class YMD5Stream : public YHashStream
{
public:
    // Variant 0 is MD5 itself; other variants start from other initial words and give
    // digests of the library's own.
    explicit YMD5Stream(int32_t variant = 0);

    void Write(const void* data, int32_t count) override;
    void Reset() override;
    void Finish() override;
    void WriteDigest(YStream& target) override;
    int32_t GetDigestSize() override;

    // MD5 of the text's 8-bit form, as upper-case hex.
    static YString HashText(const YString& text);

private:
    void Transform(const uint8_t* block);

    int32_t variant_;
    uint32_t bitCountLow_ = 0;
    uint32_t bitCountHigh_ = 0;
    uint8_t buffer_[64] = {};
    uint32_t state_[4] = {};
};

class YRIPEMDStream : public YHashStream
{
public:
    YRIPEMDStream();

    void Reset() override;
    void Finish() override;
    void WriteDigest(YStream& target) override;
    int32_t GetDigestSize() override;
    void ProcessBlock(const uint8_t* block) override;

    // RIPEMD-160 of the text's counted UTF-8 form (16-bit length, then the bytes); the 20
    // digest bytes go to the target.
    static void HashText(const YString& text, YStream& target);

private:
    void Compress(const uint32_t* words);

    uint32_t state_[5] = {};
    uint32_t byteCountLow_ = 0;
    uint32_t byteCountHigh_ = 0;
};
