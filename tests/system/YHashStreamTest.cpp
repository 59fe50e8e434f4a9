/*
 * Runs the MD5 and RIPEMD streams against fixed digests and against each other under different
 * ways of feeding them. The calls follow one order throughout: write any number of pieces, finish,
 * then ask for the digest as upper-case hex. Reset takes a stream back to the start of that
 * sequence, and the HashText shortcuts cover the whole of it for a single text. The last tests
 * cover the failures: a base stream that was given no block, and operations that a hash stream
 * refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/YObject.h"
#include "support/YFailureMessage.h"
#include "system/YHashStream.h"
#include "system/YMemoryStream.h"

namespace {

// A new stream for each call keeps one vector from leaking into the next. Finish has to come
// before GetDigestHex, because the padding and the length only enter the digest there.
std::string Md5Hex(const std::string& text)
{
    YMD5Stream md5;
    md5.Write(text.data(), static_cast<int32_t>(text.size()));
    md5.Finish();
    return md5.GetDigestHex().ToStdString();
}

std::string RipemdHex(const std::string& text)
{
    YRIPEMDStream rmd;
    rmd.Write(text.data(), static_cast<int32_t>(text.size()));
    rmd.Finish();
    return rmd.GetDigestHex().ToStdString();
}

struct Vector
{
    const char* message;
    const char* digest;
};

} // namespace

TEST(YHashStreamTest, MD5MatchesRfc1321Suite)
{
    const Vector vectors[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Vector& v : vectors)
        EXPECT_EQ(Md5Hex(v.message), v.digest) << '"' << v.message << '"';
}

TEST(YHashStreamTest, RipemdMatchesPublishedValues)
{
    const Vector vectors[] = {
        {"", "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
        {"a", "0BDC9D2D256B3EE9DAAE347BE6F4DC835A467FFE"},
        {"abc", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
        {"message digest", "5D0689EF49D2FAE572B881B123A85FFA21595F36"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "12A053384A9C0C88E405A06C27DCF49ADA62EB2B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "9B752E45573D4B39F4DBD3323CAB82BF63326BFB"},
    };
    for (const Vector& v : vectors)
        EXPECT_EQ(RipemdHex(v.message), v.digest) << '"' << v.message << '"';
}

TEST(YHashStreamTest, PieceSizesDoNotChangeTheDigest)
{
    std::string data;
    // The bytes step by 7 and wrap past 255: i = 36 gives 255 and i = 37 gives 262, stored as 6.
    // Zero and high-bit values therefore occur too, not just text.
    for (int i = 0; i < 200; ++i)
        data.push_back(static_cast<char>(i * 7 + 3));
    // Both hashes work on 64-byte blocks that end in an 8-byte length. 56 bytes leave no room for
    // the padding mark and that length, so a second block is needed; 64 fill one block exactly;
    // 200 are three blocks and 8 bytes over.
    for (int total : {56, 64, 200}) {
        YMD5Stream whole, bytes;
        YRIPEMDStream rWhole, rBytes;
        whole.Write(data.data(), total);
        rWhole.Write(data.data(), total);
        for (int i = 0; i < total; ++i) {
            bytes.Write(data.data() + i, 1);
            rBytes.Write(data.data() + i, 1);
        }
        whole.Finish();
        bytes.Finish();
        rWhole.Finish();
        rBytes.Finish();
        EXPECT_EQ(whole.GetDigestHex(), bytes.GetDigestHex()) << total;
        EXPECT_EQ(rWhole.GetDigestHex(), rBytes.GetDigestHex()) << total;
    }
}

TEST(YHashStreamTest, ResetStartsANewDigest)
{
    YMD5Stream md5;
    YRIPEMDStream rmd;
    md5.Write("junk", 4);
    rmd.Write("junk", 4);
    // The expected digests are those of "abc" alone. If Reset kept the four junk bytes, or only
    // their share of the length count, both would differ.
    md5.Reset();
    rmd.Reset();
    md5.Write("abc", 3);
    rmd.Write("abc", 3);
    md5.Finish();
    rmd.Finish();
    EXPECT_EQ(md5.GetDigestHex(), YString("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(rmd.GetDigestHex(), YString("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"));
}

TEST(YHashStreamTest, VariantsGiveTheirOwnReproducibleDigest)
{
    // Each call builds its own stream, so comparing digest(1) with itself compares two separate
    // runs.
    auto digest = [](int32_t variant) {
        YMD5Stream md5(variant);
        md5.Write("abc", 3);
        md5.Finish();
        return md5.GetDigestHex();
    };
    EXPECT_NE(digest(1), digest(0));
    EXPECT_EQ(digest(1), digest(1));
    EXPECT_NE(digest(2), digest(1));
}

TEST(YHashStreamTest, HashTextForms)
{
    EXPECT_EQ(YMD5Stream::HashText(YString()), YString("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(YMD5Stream::HashText(YString("abc")), YString("900150983CD24FB0D6963F7D28E17F72"));

    // The empty text is digested as its two-byte count 00 00.
    YMemoryStream digest;
    // This form puts the raw digest into a stream, 20 bytes for 160 bits, whereas the MD5 form
    // above returns hex text.
    YRIPEMDStream::HashText(YString(), digest);
    ASSERT_EQ(digest.GetSize(), 20);
    YRIPEMDStream twoZeros;
    const uint8_t zeros[2] = {0, 0};
    twoZeros.Write(zeros, 2);
    twoZeros.Finish();
    YString hex;
    EXPECT_EQ(digest.ReadAllHex(hex, true), twoZeros.GetDigestHex());
}

TEST(YHashStreamTest, BaseStreamWithoutBlockIsNotSetUp)
{
    // Bare derives from the base directly and passes it no block, which is the state that Write
    // has to refuse.
    struct Bare : YHashStream
    {
        void WriteDigest(YStream&) override {}
        int32_t GetDigestSize() override { return 0; }
    } bare;
    EXPECT_EQ(YExpectFailure(0, [&] { bare.Write("x", 1); }), "Cryptographic hash stream has not been initialized.");
}

TEST(YHashStreamTest, UnsupportedOperationsThrow)
{
    YMD5Stream md5;
    char buffer[4];
    YExpectFailure(1, [&] { md5.Read(buffer, 4); });
    EXPECT_THROW(md5.GetSize(), YException);
}
