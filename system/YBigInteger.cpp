#include "system/YBigInteger.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "platform/win32/cryptrandom.h"
#include "system/YByteOrder.h"
#include "system/YStream.h"

namespace {

// Fixed scratch space of the modular routines: operands of up to MaxWords words, their
// shifted forms one word longer, products twice as long.
constexpr int32_t ScratchWords = YBigArith::MaxWords + 1;
constexpr int32_t ProductWords = 2 * YBigArith::MaxWords;

[[noreturn]] void ThrowInvalidArgument(const YString& message)
{
    throw YException(YString(), YTranslate(message), 2);
}

void CheckWords(int32_t n, int32_t limit)
{
    if (n < 0 || n > limit)
        ThrowInvalidArgument("Big integer is too long.");
}

int32_t Significant(const uint32_t* a, int32_t n)
{
    while (n > 0 && a[n - 1] == 0)
        --n;
    return n;
}

int LeadingZeros(uint32_t x)
{
    return std::countl_zero(x);
}

bool IsZero(const uint32_t* a, int32_t n)
{
    return Significant(a, n) == 0;
}

uint32_t RandomWord()
{
    uint32_t word = 0;
    if (RtlGenRandom(&word, sizeof(word)) == 0)
        throw YException(YString(), YTranslate("Could not generate random data."), 257);
    return word;
}

// The odd primes that trial division tries before Miller-Rabin.
const uint32_t kSmallPrimes[27] = {3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,  41,  43, 47,
                                   53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107};

} // namespace

// ---------------------------------------------------------------------------------------------
// YBigArith

namespace YBigArith {

uint32_t Add(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n)
{
    uint64_t carry = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t sum = static_cast<uint64_t>(a[i]) + b[i] + carry;
        out[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    return static_cast<uint32_t>(carry);
}

uint32_t Subtract(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n)
{
    uint32_t borrow = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t diff = static_cast<uint64_t>(a[i]) - b[i] - borrow;
        out[i] = static_cast<uint32_t>(diff);
        borrow = static_cast<uint32_t>((diff >> 32) & 1);
    }
    return borrow;
}

uint32_t SubtractWord(uint32_t* out, const uint32_t* a, uint32_t word, int32_t n)
{
    uint32_t borrow = word;
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t diff = static_cast<uint64_t>(a[i]) - borrow;
        out[i] = static_cast<uint32_t>(diff);
        borrow = static_cast<uint32_t>((diff >> 32) & 1);
    }
    return borrow;
}

int32_t Compare(const uint32_t* a, const uint32_t* b, int32_t n)
{
    for (int32_t i = n - 1; i >= 0; --i) {
        if (a[i] > b[i])
            return 1;
        if (a[i] < b[i])
            return -1;
    }
    return 0;
}

void SetWord(uint32_t* out, uint32_t word, int32_t n)
{
    if (n <= 0)
        return;
    out[0] = word;
    for (int32_t i = 1; i < n; ++i)
        out[i] = 0;
}

void Copy(uint32_t* out, const uint32_t* a, int32_t n)
{
    if (n > 0 && out != a)
        std::memmove(out, a, static_cast<size_t>(n) * sizeof(uint32_t));
}

uint32_t ShiftLeft(uint32_t* out, const uint32_t* a, int32_t bits, int32_t n)
{
    if (bits < 0 || bits >= 32)
        return 0;
    if (bits == 0) {
        Copy(out, a, n);
        return 0;
    }
    uint32_t carry = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t word = a[i];
        out[i] = (word << bits) | carry;
        carry = word >> (32 - bits);
    }
    return carry;
}

uint32_t ShiftRight(uint32_t* out, const uint32_t* a, int32_t bits, int32_t n)
{
    if (bits < 0 || bits >= 32)
        return 0;
    if (bits == 0) {
        Copy(out, a, n);
        return 0;
    }
    uint32_t carry = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        const uint32_t word = a[i];
        out[i] = (word >> bits) | carry;
        carry = word << (32 - bits);
    }
    return carry;
}

void MultiplyWord(uint32_t* out, uint32_t a, uint32_t b)
{
    const uint64_t product = static_cast<uint64_t>(a) * b;
    out[0] = static_cast<uint32_t>(product);
    out[1] = static_cast<uint32_t>(product >> 32);
}

void Multiply(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n)
{
    if (n <= 0)
        return;
    std::memset(out, 0, static_cast<size_t>(2 * n) * sizeof(uint32_t));
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] == 0)
            continue;
        uint64_t carry = 0;
        for (int32_t j = 0; j < n; ++j) {
            const uint64_t t = static_cast<uint64_t>(a[i]) * b[j] + out[i + j] + carry;
            out[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        out[i + n] = static_cast<uint32_t>(carry);
    }
}

uint32_t MultiplySubtract(const uint32_t* a, uint32_t q, uint32_t top, uint32_t* b, int32_t n)
{
    uint64_t carry = 0;
    uint32_t borrow = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t product = static_cast<uint64_t>(a[i]) * q + carry;
        carry = product >> 32;
        const uint64_t diff = static_cast<uint64_t>(b[i]) - static_cast<uint32_t>(product) - borrow;
        b[i] = static_cast<uint32_t>(diff);
        borrow = static_cast<uint32_t>((diff >> 32) & 1);
    }
    // The top word absorbs the last carry; a result below zero shows as a wrap-around.
    return top - static_cast<uint32_t>(carry) - borrow;
}

int32_t DivideDoubleWord(uint32_t& quotient, uint32_t& remainder, const uint32_t* value, uint32_t divisor)
{
    if ((divisor & 0x80000000u) == 0) {
        quotient = 0;
        remainder = 0;
        return -1;
    }
    const uint64_t v = (static_cast<uint64_t>(value[1]) << 32) | value[0];
    const uint64_t q = v / divisor;
    quotient = static_cast<uint32_t>(q);
    remainder = static_cast<uint32_t>(v % divisor);
    return static_cast<int32_t>(static_cast<uint32_t>(q >> 32));
}

uint32_t DivideByWord(uint32_t* out, const uint32_t* a, uint32_t divisor, int32_t n)
{
    if (divisor == 0 || n <= 0) {
        SetWord(out, 0, n);
        return 0;
    }
    const int shift = LeadingZeros(divisor);
    const uint32_t d = divisor << shift;
    uint32_t remainder = ShiftLeft(out, a, shift, n);
    for (int32_t i = n - 1; i >= 0; --i) {
        const uint32_t pair[2] = {out[i], remainder};
        uint32_t q = 0;
        DivideDoubleWord(q, remainder, pair, d);
        out[i] = q;
    }
    return remainder >> shift;
}

int32_t Divide(uint32_t* quotient, uint32_t* remainder, const uint32_t* dividend, int32_t m, uint32_t* divisor,
               int32_t n)
{
    const int32_t ms = Significant(dividend, m);
    const int32_t ns = Significant(divisor, n);
    if (ns == 0)
        return -1;
    CheckWords(ms, ProductWords);
    uint32_t u[ProductWords + 1];
    Copy(u, dividend, ms);
    SetWord(quotient, 0, m);
    SetWord(remainder, 0, m);
    if (ns == 1) {
        remainder[0] = DivideByWord(quotient, u, divisor[0], ms);
        return 0;
    }
    if (ms < ns) {
        Copy(remainder, u, ms);
        return 0;
    }
    if (ms == ns) {
        const int32_t order = Compare(u, divisor, ns);
        if (order < 0) {
            Copy(remainder, u, ms);
            return 0;
        }
        if (order == 0) {
            quotient[0] = 1;
            return 0;
        }
    }
    // Knuth's algorithm D on the normalised operands.
    const int shift = LeadingZeros(divisor[ns - 1]);
    ShiftLeft(divisor, divisor, shift, ns);
    u[ms] = ShiftLeft(u, u, shift, ms);
    const uint32_t top = divisor[ns - 1];
    const uint32_t second = divisor[ns - 2];
    for (int32_t j = ms - ns; j >= 0; --j) {
        uint32_t qhat = 0;
        uint32_t rhat = 0;
        bool rhatFits = true;
        if (u[j + ns] >= top) {
            // The estimate would not fit one word: start from the largest word.
            qhat = 0xFFFFFFFFu;
            const uint64_t r =
                ((static_cast<uint64_t>(u[j + ns]) << 32) | u[j + ns - 1]) - static_cast<uint64_t>(qhat) * top;
            rhatFits = (r >> 32) == 0;
            rhat = static_cast<uint32_t>(r);
        } else {
            DivideDoubleWord(qhat, rhat, u + j + ns - 1, top);
        }
        for (int k = 0; k < 2 && rhatFits; ++k) {
            if (static_cast<uint64_t>(qhat) * second <= ((static_cast<uint64_t>(rhat) << 32) | u[j + ns - 2]))
                break;
            --qhat;
            const uint64_t r = static_cast<uint64_t>(rhat) + top;
            rhatFits = (r >> 32) == 0;
            rhat = static_cast<uint32_t>(r);
        }
        const uint32_t rest = MultiplySubtract(divisor, qhat, u[j + ns], u + j, ns);
        u[j + ns] = rest;
        if ((rest & 0x80000000u) != 0 && rest != 0) {
            // One step too far: add the divisor back once.
            --qhat;
            u[j + ns] += Add(u + j, u + j, divisor, ns);
        }
        quotient[j] = qhat;
    }
    ShiftRight(remainder, u, shift, ns);
    ShiftRight(divisor, divisor, shift, ns);
    return 0;
}

void MultiplyMod(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t* modulus, int32_t n)
{
    CheckWords(n, MaxWords);
    uint32_t product[ProductWords];
    uint32_t quotient[ProductWords];
    uint32_t remainder[ProductWords];
    Multiply(product, a, b, n);
    if (Divide(quotient, remainder, product, 2 * n, modulus, n) != 0)
        SetWord(remainder, 0, 2 * n);
    Copy(out, remainder, n);
}

int32_t PowerMod(uint32_t* out, const uint32_t* base, const uint32_t* exponent, uint32_t* modulus, int32_t n)
{
    if (n <= 0)
        return -1;
    CheckWords(n, MaxWords);
    uint32_t b[ScratchWords];
    uint32_t result[ScratchWords];
    Copy(b, base, n);
    const int32_t es = Significant(exponent, n);
    if (es == 0) {
        // Left open by the callers: x^0 is 1 (reduced by the modulus).
        uint32_t one[ScratchWords];
        SetWord(one, 1, n);
        uint32_t unit[ScratchWords];
        SetWord(unit, 1, n);
        MultiplyMod(out, one, unit, modulus, n);
        return 0;
    }
    int bit = 31 - LeadingZeros(exponent[es - 1]);
    int32_t word = es - 1;
    // Start from the base reduced by the modulus.
    uint32_t one[ScratchWords];
    SetWord(one, 1, n);
    MultiplyMod(result, b, one, modulus, n);
    Copy(b, result, n);
    for (;;) {
        if (--bit < 0) {
            if (--word < 0)
                break;
            bit = 31;
        }
        MultiplyMod(result, result, result, modulus, n);
        if ((exponent[word] >> bit) & 1)
            MultiplyMod(result, result, b, modulus, n);
    }
    Copy(out, result, n);
    return 0;
}

void InverseMod(uint32_t* out, const uint32_t* a, uint32_t* modulus, int32_t n)
{
    CheckWords(n, MaxWords);
    // Extended Euclid with non-negative coefficients whose sign alternates each step.
    uint32_t u1[ScratchWords], u3[ScratchWords], v1[ScratchWords], v3[ScratchWords];
    uint32_t q[ScratchWords], t3[ScratchWords], t1[ScratchWords];
    uint32_t product[ProductWords];
    SetWord(u1, 1, n);
    Copy(u3, a, n);
    SetWord(v1, 0, n);
    Copy(v3, modulus, n);
    bool negative = false;
    while (!IsZero(v3, n)) {
        Divide(q, t3, u3, n, v3, n);
        Multiply(product, q, v1, n);
        Add(t1, u1, product, n);
        Copy(u1, v1, n);
        Copy(v1, t1, n);
        Copy(u3, v3, n);
        Copy(v3, t3, n);
        negative = !negative;
    }
    if (negative)
        Subtract(out, modulus, u1, n);
    else
        Copy(out, u1, n);
}

bool IsProbablePrime(const uint32_t* words, int32_t n, int32_t rounds)
{
    n = Significant(words, n);
    if (n == 0 || (words[0] & 1) == 0)
        return false;
    CheckWords(n, MaxWords);
    uint32_t scratch[ScratchWords];
    for (uint32_t prime : kSmallPrimes)
        if (DivideByWord(scratch, words, prime, n) == 0)
            return false;
    if (n == 1 && words[0] < 2)
        return false;

    // value - 1 = d * 2^s with d odd
    // Zeroed: the optimiser cannot see that n > 0 makes the copies fill what is read.
    uint32_t value[ScratchWords], minusOne[ScratchWords], d[ScratchWords] = {};
    Copy(value, words, n);
    SubtractWord(minusOne, value, 1, n);
    Copy(d, minusOne, n);
    int32_t s = 0;
    while ((d[0] & 1) == 0) {
        int32_t zeroWords = 0;
        while (d[zeroWords] == 0)
            ++zeroWords;
        if (zeroWords > 0) {
            Copy(d, d + zeroWords, n - zeroWords);
            SetWord(d + n - zeroWords, 0, zeroWords);
            s += 32 * zeroWords;
            continue;
        }
        const int bits = std::countr_zero(d[0]);
        ShiftRight(d, d, bits, n);
        s += bits;
    }
    // Bases of one word, at least 2 and below the value.
    const uint64_t limit = n == 1 ? static_cast<uint64_t>(words[0]) - 3 : 0x7FFFFFFDu;
    const int32_t span = static_cast<int32_t>(std::min<uint64_t>(limit, 0x7FFFFFFDu));
    uint32_t base[ScratchWords], x[ScratchWords];
    for (int32_t round = 0; round < rounds; ++round) {
        SetWord(base, static_cast<uint32_t>(RandomInRange(2, span)), n);
        PowerMod(x, base, d, value, n);
        if ((Significant(x, n) == 1 && x[0] == 1) || Compare(x, minusOne, n) == 0)
            continue;
        bool witness = true;
        for (int32_t i = 1; i < s; ++i) {
            MultiplyMod(x, x, x, value, n);
            if (Compare(x, minusOne, n) == 0) {
                witness = false;
                break;
            }
            if (Significant(x, n) == 1 && x[0] == 1)
                break;
        }
        if (witness)
            return false;
    }
    return true;
}

int32_t RandomInRange(int32_t low, int32_t span)
{
    if (span <= 0)
        return low;
    // Rejection keeps the choice uniform over 0 ... span.
    const uint32_t range = static_cast<uint32_t>(span) + 1;
    const uint32_t bound = 0xFFFFFFFFu - (0xFFFFFFFFu % range);
    uint32_t r;
    do
        r = RandomWord();
    while (r >= bound);
    return low + static_cast<int32_t>(r % range);
}

} // namespace YBigArith

// ---------------------------------------------------------------------------------------------
// YBigInteger

YBigInteger::~YBigInteger()
{
    Free();
}

void YBigInteger::Free()
{
    std::free(words);
    words = nullptr;
    length = 0;
    capacity = 0;
}

void YBigInteger::Resize(int32_t newLength)
{
    if (newLength < 0)
        newLength = 0;
    if (newLength > capacity) {
        auto* block = static_cast<uint32_t*>(std::realloc(words, static_cast<size_t>(newLength) * sizeof(uint32_t)));
        if (block == nullptr)
            throw YException(YString(), YTranslate("Out of memory."), 0);
        words = block;
        capacity = newLength;
    }
    for (int32_t i = length; i < newLength; ++i)
        words[i] = 0;
    length = newLength;
}

void YBigInteger::SetWord(uint32_t word)
{
    if (length == 0)
        Resize(1);
    YBigArith::SetWord(words, word, length);
}

void YBigInteger::CopyFrom(const YBigInteger& other)
{
    if (&other == this)
        return;
    Resize(other.length);
    YBigArith::Copy(words, other.words, other.length);
}

void YBigInteger::WriteTo(YStream& stream) const
{
    for (int32_t i = 0; i < length; ++i) {
        uint8_t bytes[4];
        YStoreLE32(bytes, words[i]);
        stream.Write(bytes, 4);
    }
}

void YBigInteger::ReadFrom(YStream& stream)
{
    for (int32_t i = 0; i < length; ++i) {
        uint8_t bytes[4];
        if (stream.Read(bytes, 4) != 4)
            YStream::ThrowReadError();
        words[i] = YLoadLE32(bytes);
    }
}

int32_t YBigInteger::SignificantLength() const
{
    return Significant(words, length);
}

int32_t YBigInteger::Compare(const YBigInteger& other) const
{
    const int32_t a = SignificantLength();
    const int32_t b = other.SignificantLength();
    if (a != b)
        return a > b ? 1 : -1;
    return YBigArith::Compare(words, other.words, a);
}

void YBigInteger::Randomize()
{
    if (length > 0 && RtlGenRandom(words, static_cast<ULONG>(length) * sizeof(uint32_t)) == 0)
        throw YException(YString(), YTranslate("Could not generate random data."), 257);
}

void YBigInteger::MakeRandomPrime(int32_t rounds)
{
    if (length == 0)
        throw YException(YString(), YTranslate("Big integer object has not been initialized."), 0);
    CheckWords(length, YBigArith::MaxWords);
    Randomize();
    words[0] |= 1;
    const uint32_t two[1] = {2};
    for (;;) {
        // Stepping by 2 keeps the value odd; the top two bits keep its length (a carry out of
        // the top word is dropped rather than lengthening the value).
        uint32_t carry = YBigArith::Add(words, words, two, 1);
        for (int32_t i = 1; i < length && carry != 0; ++i)
            carry = ++words[i] == 0 ? 1 : 0;
        words[length - 1] |= 0xC0000000u;
        if (YBigArith::IsProbablePrime(words, length, rounds))
            return;
    }
}

void YBigInteger::PowerMod(YBigInteger& base, YBigInteger& exponent, YBigInteger& modulus)
{
    const int32_t n = std::max(std::max(length, base.length), std::max(exponent.length, modulus.length));
    Resize(n);
    base.Resize(n);
    exponent.Resize(n);
    modulus.Resize(n);
    YBigArith::PowerMod(words, base.words, exponent.words, modulus.words, n);
}
