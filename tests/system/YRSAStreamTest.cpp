#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "system/YByteOrder.h"
#include "system/YMemoryStream.h"
#include "system/YRSAStream.h"

TEST(YRSAStreamTest, KeyLengthsAndBlockSizes)
{
    YMemoryStream target;
    YRSAStream rsa(&target, 2048);
    EXPECT_EQ(rsa.GetModulusLength(), 256);
    EXPECT_EQ(rsa.GetPlainSize(), 128);
    EXPECT_EQ(rsa.GetTransformedSize(), 256);
    rsa.SetKeyLength(1000);
    EXPECT_EQ(rsa.GetModulusLength(), 128);
    rsa.SetKeyLength(6400);
    EXPECT_EQ(rsa.GetModulusLength(), 800);
    for (int32_t bits : {6401, 100000, 0, -5})
        EXPECT_EQ(YExpectFailure(2, [&] { rsa.SetKeyLength(bits); }), "Invalid RSA key length.") << bits;
    EXPECT_EQ(rsa.GetModulusLength(), 800);
    YRSAStream none(&target);
    char buffer[4] = {};
    EXPECT_THROW(none.Write(buffer, 4), YException);
    EXPECT_EQ(YExpectFailure(1, [&] { none.SetKeyFromText(YString("x"), false); }),
              "Service \"set crypto-stream key in text form\" is not implemented.");
}

TEST(YRSAStreamTest, GeneratedKeyEncryptsAndDecrypts)
{
    YMemoryStream cipherText;
    YRSAStream encrypt(&cipherText, 512);
    encrypt.GenerateKeys(false);
    EXPECT_EQ(encrypt.GetE().words[0], 65537u);
    EXPECT_EQ(encrypt.GetE().SignificantLength(), 1);

    YMemoryStream publicKey, privateKey;
    encrypt.WriteKey(publicKey, false);
    encrypt.WriteKey(privateKey, true);
    EXPECT_EQ(publicKey.GetSize(), 128);
    EXPECT_EQ(privateKey.GetSize(), 128);

    std::vector<uint8_t> plain(70);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 13 + 1);
    encrypt.Write(plain.data(), 70);
    encrypt.Close();
    ASSERT_EQ(cipherText.GetSize(), 192);
    const std::vector<uint8_t> cipherBytes = YByteTestSupport::ContentBytes(cipherText);
    EXPECT_NE(std::memcmp(cipherBytes.data(), plain.data(), 32), 0);

    cipherText.Seek(0, 0);
    YRSAStream decrypt(&cipherText, 512);
    privateKey.Seek(0, 0);
    decrypt.ReadKey(privateKey, true);
    std::vector<uint8_t> back(200, 0xAA);
    EXPECT_EQ(decrypt.Read(back.data(), 200), 96);
    EXPECT_EQ(std::memcmp(back.data(), plain.data(), 70), 0);
    for (int i = 70; i < 96; ++i)
        EXPECT_EQ(back[i], 0) << i;
}

TEST(YRSAStreamTest, LongestKeyStaysInsideTheScratchSpace)
{
    // A 6,400-bit public key (n odd with its top bit set, e = 65537) enciphers full blocks.
    constexpr int32_t words = 200;
    YMemoryStream key;
    for (int32_t i = 0; i < words; ++i) {
        uint8_t bytes[4];
        const uint32_t w =
            i == 0 ? 0x12345679u : (i == words - 1 ? 0xC0000001u : 0x9E3779B9u * static_cast<uint32_t>(i));
        YStoreLE32(bytes, w);
        key.Write(bytes, 4);
    }
    const uint8_t e[4] = {0x01, 0x00, 0x01, 0x00};
    key.Write(e, 4);
    key.WriteZeros(4 * (words - 1));
    key.Seek(0, 0);

    YMemoryStream cipherText;
    YRSAStream rsa(&cipherText, 6400);
    rsa.ReadKey(key, false);
    std::vector<uint8_t> plain(400);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 7 + 1);
    rsa.Write(plain.data(), 400);
    rsa.Close();
    const std::vector<uint8_t> bytes = YByteTestSupport::ContentBytes(cipherText);
    ASSERT_EQ(bytes.size(), 800u);
    EXPECT_NE(std::memcmp(bytes.data(), plain.data(), 400), 0);
}
