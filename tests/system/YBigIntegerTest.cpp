#include "system/YBigInteger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/YObject.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "system/YByteOrder.h"
#include "system/YMemoryStream.h"

namespace {

void Div(std::vector<uint32_t> a, std::vector<uint32_t> b, std::vector<uint32_t>& q, std::vector<uint32_t>& r)
{
    q.assign(a.size(), 0xDEADBEEFu);
    r.assign(a.size(), 0xDEADBEEFu);
    const std::vector<uint32_t> original = b;
    ASSERT_EQ(YBigArith::Divide(q.data(), r.data(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                static_cast<int32_t>(b.size())),
              0);
    EXPECT_EQ(b, original) << "divisor restored";
}

} // namespace

TEST(YBigIntegerTest, DivideCases)
{
    std::vector<uint32_t> q, r;
    std::vector<uint32_t> zero = {0, 0};
    std::vector<uint32_t> seven = {7, 0};
    EXPECT_EQ(YBigArith::Divide(q.data(), r.data(), seven.data(), 2, zero.data(), 2), -1);

    Div({7, 0}, {9, 0}, q, r);
    EXPECT_EQ(q, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(r, (std::vector<uint32_t>{7, 0}));

    Div({5, 0xFFFFFFFF, 3}, {5, 0xFFFFFFFF, 3}, q, r);
    EXPECT_EQ(q, (std::vector<uint32_t>{1, 0, 0}));
    EXPECT_EQ(r, (std::vector<uint32_t>{0, 0, 0}));

    // Multi-word values checked by q * b + r == a with r < b.
    const std::vector<std::pair<std::vector<uint32_t>, std::vector<uint32_t>>> cases = {
        {{0x89ABCDEF, 0x01234567, 0xFEDCBA98, 0x76543210}, {0x12345678, 0x9ABCDEF0}},
        {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 0x80000000}},
        {{0, 0, 0, 0x80000000}, {1, 0, 0x80000000}},
        {{0x00000001, 0x00000000, 0x7FFFFFFF, 0x00000001}, {0xFFFFFFFF, 0x7FFFFFFF}},
        {{123456789, 987654321, 555, 0}, {1000003, 0}},
    };
    // Pseudo-random operands rich in the words that stress quotient estimation.
    auto all = cases;
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t pick = seed >> 29;
        return pick == 0 ? 0u : pick == 1 ? 0xFFFFFFFFu : pick == 2 ? 0x80000000u : seed * 2654435761u;
    };
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint32_t> a(2 + i % 7), b(1 + i % 5);
        for (auto& w : a)
            w = next();
        for (auto& w : b)
            w = next();
        if (b.size() > a.size())
            b.resize(a.size());
        b.back() |= 1u << (i % 32);
        all.push_back({a, b});
    }
    for (const auto& [a, b] : all) {
        Div(a, b, q, r);
        const int32_t n = static_cast<int32_t>(a.size());
        std::vector<uint32_t> bFull(a.size(), 0), product(2 * a.size(), 0), sum(a.size(), 0);
        std::copy(b.begin(), b.end(), bFull.begin());
        YBigArith::Multiply(product.data(), q.data(), bFull.data(), n);
        YBigArith::Add(sum.data(), product.data(), r.data(), n);
        EXPECT_EQ(sum, a);
        EXPECT_EQ(YBigArith::Compare(r.data(), bFull.data(), n), -1);
    }
}

TEST(YBigIntegerTest, PowerAndInverseModulo)
{
    uint32_t base[2] = {4, 0}, exponent[2] = {13, 0}, modulus[2] = {497, 0}, out[2];
    ASSERT_EQ(YBigArith::PowerMod(out, base, exponent, modulus, 2), 0);
    EXPECT_EQ(out[0], 445u);
    EXPECT_EQ(YBigArith::PowerMod(out, base, exponent, modulus, 0), -1);

    uint32_t a[2] = {3, 0}, m[2] = {7, 0}, inverse[2];
    YBigArith::InverseMod(inverse, a, m, 2);
    EXPECT_EQ(inverse[0], 5u);
    uint32_t e[2] = {65537, 0}, phi[2] = {0x9ABCDEF0, 0x12345678}, d[2], product[4], q[4], rem[4];
    YBigArith::InverseMod(d, e, phi, 2);
    YBigArith::Multiply(product, e, d, 2);
    YBigArith::Divide(q, rem, product, 4, phi, 2);
    EXPECT_EQ(rem[0], 1u);
    EXPECT_EQ(rem[1], 0u);
}

TEST(YBigIntegerTest, ProbablePrimes)
{
    const uint32_t mersenne127[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7FFFFFFF};
    EXPECT_TRUE(YBigArith::IsProbablePrime(mersenne127, 4, 50));
    const uint32_t nine[1] = {9}, three[1] = {3}, even[2] = {0, 0x80000001};
    EXPECT_FALSE(YBigArith::IsProbablePrime(nine, 1, 50));
    EXPECT_FALSE(YBigArith::IsProbablePrime(three, 1, 50));
    EXPECT_FALSE(YBigArith::IsProbablePrime(even, 2, 50));
    // 2^64 + 1 = 274177 * 67280421310721 passes trial division but not Miller-Rabin.
    const uint32_t fermat6[3] = {1, 0, 1};
    EXPECT_FALSE(YBigArith::IsProbablePrime(fermat6, 3, 50));
    // The Carmichael number 211 * 421 * 631 passes trial division and fools Fermat tests.
    const uint32_t carmichael[1] = {211u * 421u * 631u};
    EXPECT_FALSE(YBigArith::IsProbablePrime(carmichael, 1, 50));
    const uint32_t mersenne61[2] = {0xFFFFFFFF, 0x1FFFFFFF};
    EXPECT_TRUE(YBigArith::IsProbablePrime(mersenne61, 2, 50));
}

TEST(YBigIntegerTest, BigIntegerBasics)
{
    YBigInteger empty;
    EXPECT_EQ(YExpectFailure(0, [&] { empty.MakeRandomPrime(5); }), "Big integer object has not been initialized.");
    YBigInteger a, b;
    a.Resize(4);
    a.SetWord(5);
    b.SetWord(5);
    EXPECT_EQ(a.Compare(b), 0);
    b.SetWord(6);
    EXPECT_EQ(a.Compare(b), -1);

    YMemoryStream stream;
    a.words[1] = 0x01020304;
    a.WriteTo(stream);
    const std::vector<uint8_t> bytes = YByteTestSupport::ContentBytes(stream);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[4], 4);
    EXPECT_EQ(bytes[7], 1);
    YMemoryStream shortStream;
    shortStream.Write(bytes.data(), 10);
    shortStream.Seek(0, 0);
    EXPECT_EQ(YExpectFailure(256, [&] { a.ReadFrom(shortStream); }), "Could not read required data from stream.");
}
