#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "system/YCipherStream.h"
#include "system/YMemoryStream.h"

namespace {

std::vector<uint8_t> Sample(int n)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < n; ++i)
        data.push_back(static_cast<uint8_t>(i * 37 + 11));
    return data;
}

std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain, const char* key)
{
    YMemoryStream target;
    YBlowfishStream cipher(&target);
    cipher.SetKeyFromText(YString::BorrowStatic(key), false);
    cipher.Write(plain.data(), static_cast<int32_t>(plain.size()));
    cipher.Close();
    return YByteTestSupport::ContentBytes(target);
}

std::vector<uint8_t> Decrypt(std::vector<uint8_t> cipherText, const char* key, int32_t piece)
{
    YMemoryStream source;
    if (!cipherText.empty())
        source.Write(cipherText.data(), static_cast<int32_t>(cipherText.size()));
    source.Seek(0, 0);
    YBlowfishStream cipher(&source);
    cipher.SetKeyFromText(YString::BorrowStatic(key), false);
    std::vector<uint8_t> plain;
    std::vector<uint8_t> buffer(static_cast<size_t>(piece));
    for (;;) {
        const int32_t got = cipher.Read(buffer.data(), piece);
        plain.insert(plain.end(), buffer.begin(), buffer.begin() + (got > 0 ? got : 0));
        if (got < piece)
            break;
    }
    EXPECT_EQ(cipher.Read(buffer.data(), piece), 0);
    return plain;
}

// A transform that copies the plain block into the front of a larger transformed block.
class PaddingStream : public YBufferingStream
{
public:
    explicit PaddingStream(YStream* wrapped) : YBufferingStream(wrapped) {}
    void EncodeBlock(const uint8_t* plain, uint8_t* transformed) override
    {
        std::memset(transformed, 0xEE, static_cast<size_t>(GetTransformedSize()));
        std::memcpy(transformed, plain, static_cast<size_t>(GetPlainSize()));
    }
    void DecodeBlock(const uint8_t* transformed, uint8_t* plain) override
    {
        std::memcpy(plain, transformed, static_cast<size_t>(GetPlainSize()));
    }
};

} // namespace

TEST(YCipherStreamTest, BlowfishZeroKeyMatchesThePublishedVectorInLittleEndianWords)
{
    YMemoryStream target;
    YBlowfishStream cipher(&target);
    cipher.SetKeyFromText(YString(), false);
    // Published: key 0, plain 0 -> 4EF99745 6198DD78 (big-endian words).
    const uint8_t zero[8] = {};
    uint8_t out[8];
    cipher.EncodeBlock(zero, out);
    const uint8_t expected[8] = {0x45, 0x97, 0xF9, 0x4E, 0x78, 0xDD, 0x98, 0x61};
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    uint8_t back[8];
    cipher.DecodeBlock(out, back);
    EXPECT_EQ(std::memcmp(back, zero, 8), 0);
}

TEST(YCipherStreamTest, BlowfishRoundTripKeepsLengthsInAnyReadSize)
{
    for (int length : {0, 3, 8, 16, 20, 61}) {
        const std::vector<uint8_t> plain = Sample(length);
        const std::vector<uint8_t> cipherText = Encrypt(plain, "secret key");
        ASSERT_EQ(cipherText.size(), plain.size()) << length;
        if (length >= 8) {
            EXPECT_NE(std::memcmp(cipherText.data(), plain.data(), 8), 0);
        }
        for (int32_t piece : {1, 3, 8, 100})
            EXPECT_EQ(Decrypt(cipherText, "secret key", piece), plain) << length << " in reads of " << piece;
    }
    // A wrong key gives other bytes.
    const std::vector<uint8_t> plain = Sample(20);
    EXPECT_NE(Decrypt(Encrypt(plain, "secret key"), "other key", 8), plain);
}

TEST(YCipherStreamTest, LastPartialBlockIsMaskedWithTheCipherOfTheLastCipherBlock)
{
    const std::vector<uint8_t> plain = Sample(20);
    const std::vector<uint8_t> c = Encrypt(plain, "k");
    YMemoryStream unused;
    YBlowfishStream raw(&unused);
    raw.SetKeyFromText(YString("k"), false);
    uint8_t mask[8];
    raw.EncodeBlock(c.data() + 8, mask);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c[16 + i], plain[16 + i] ^ mask[i]) << i;

    // Without a full block the mask is the cipher of the zero vector.
    const std::vector<uint8_t> shortPlain = Sample(5);
    const std::vector<uint8_t> shortCipher = Encrypt(shortPlain, "k");
    const uint8_t zero[8] = {};
    raw.EncodeBlock(zero, mask);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shortCipher[i], shortPlain[i] ^ mask[i]) << i;
}

TEST(YCipherStreamTest, CloseWritesOnlyPendingBytes)
{
    YMemoryStream target;
    YBlowfishStream cipher(&target);
    cipher.SetKeyFromText(YString("k"), false);
    const std::vector<uint8_t> plain = Sample(16);
    cipher.Write(plain.data(), 16);
    EXPECT_EQ(target.GetSize(), 16);
    cipher.Close();
    cipher.Close();
    EXPECT_EQ(target.GetSize(), 16);
}

TEST(YCipherStreamTest, DefaultProcessorPadsTheLastBlockWithZeros)
{
    YMemoryStream target;
    PaddingStream stream(&target);
    stream.SetBlockSizes(128, 256);
    const std::vector<uint8_t> plain = Sample(130);
    stream.Write(plain.data(), 130);
    EXPECT_EQ(target.GetSize(), 256);
    stream.Close();
    const std::vector<uint8_t> bytes = YByteTestSupport::ContentBytes(target);
    ASSERT_EQ(bytes.size(), 512u);
    EXPECT_EQ(bytes[256], plain[128]);
    EXPECT_EQ(bytes[257], plain[129]);
    for (int i = 258; i < 256 + 128; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[511], 0xEE);
}

TEST(YCipherStreamTest, KeyFromTextTakesTheLowBytesOfAtMost56Characters)
{
    YMemoryStream target;
    YBlowfishStream cipher(&target);
    cipher.SetKeyFromText(YString("abc"), false);
    uint8_t expected[56] = {'a', 'b', 'c'};
    EXPECT_EQ(std::memcmp(cipher.GetKey(), expected, 56), 0);

    YString sixty;
    for (int i = 0; i < 60; ++i)
        sixty += YString::FromChar(static_cast<char16_t>(0x100 + 'A' + i % 26));
    cipher.SetKeyFromText(sixty, false);
    for (int i = 0; i < 56; ++i)
        ASSERT_EQ(cipher.GetKey()[i], static_cast<uint8_t>('A' + i % 26)) << i;
}

TEST(YCipherStreamTest, KeysWriteAndReadBack)
{
    YMemoryStream target;
    YBlowfishStream a(&target), b(&target);
    a.GenerateKeys(false);
    b.GenerateKeys(false);
    EXPECT_NE(std::memcmp(a.GetKey(), b.GetKey(), 56), 0);

    YMemoryStream keyStream;
    a.WriteKey(keyStream, false);
    ASSERT_EQ(keyStream.GetSize(), 56);
    const std::vector<uint8_t> key = YByteTestSupport::ContentBytes(keyStream);
    YBlowfishStream c(&target);
    c.ReadKeyFromMemory(key.data(), 56, false);
    EXPECT_EQ(std::memcmp(a.GetKey(), c.GetKey(), 56), 0);
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8}, outA[8], outC[8];
    a.EncodeBlock(block, outA);
    c.EncodeBlock(block, outC);
    EXPECT_EQ(std::memcmp(outA, outC, 8), 0);
}

TEST(YCipherStreamTest, Failures)
{
    YMemoryStream target;
    PaddingStream unset(&target);
    char buffer[4] = {};
    EXPECT_EQ(YExpectFailure(258, [&] { unset.Write(buffer, 4); }), "Buffering stream has not been initialized.");
    EXPECT_EQ(YExpectFailure(258, [&] { unset.Read(buffer, 4); }), "Buffering stream has not been initialized.");
    YBlowfishStream cipher(&target);
    EXPECT_EQ(YExpectFailure(1, [&] { cipher.SetKeyLength(128); }),
              "Service \"set crypto key length\" is not implemented.");
    EXPECT_THROW(cipher.GetPosition(), YException);
}
