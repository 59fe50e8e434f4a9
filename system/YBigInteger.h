#pragma once
// The library's own unsigned multi-precision integers: word-array arithmetic and the integer
// that holds its words.
#include <cstdint>

class YStream;

// Arithmetic on arrays of n 32-bit words, least significant word first.
namespace YBigArith {
// Operands of the modular routines may have at most this many words (6,432 bits).
constexpr int32_t MaxWords = 201;

uint32_t Add(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n);
uint32_t Subtract(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n);
uint32_t SubtractWord(uint32_t* out, const uint32_t* a, uint32_t word, int32_t n);
int32_t Compare(const uint32_t* a, const uint32_t* b, int32_t n);
void SetWord(uint32_t* out, uint32_t word, int32_t n);
void Copy(uint32_t* out, const uint32_t* a, int32_t n);
// Answers the bits shifted out (at the low end of the answer); 32 or more bits do nothing.
uint32_t ShiftLeft(uint32_t* out, const uint32_t* a, int32_t bits, int32_t n);
// Answers the bits shifted out (at the top end of the answer).
uint32_t ShiftRight(uint32_t* out, const uint32_t* a, int32_t bits, int32_t n);
void MultiplyWord(uint32_t* out, uint32_t a, uint32_t b);
// out has 2n words.
void Multiply(uint32_t* out, const uint32_t* a, const uint32_t* b, int32_t n);
// b -= q * a over n words; answers top minus the final borrow.
uint32_t MultiplySubtract(const uint32_t* a, uint32_t q, uint32_t top, uint32_t* b, int32_t n);
// value[1]:value[0] / divisor; the divisor must have its top bit set (else -1, zero results).
int32_t DivideDoubleWord(uint32_t& quotient, uint32_t& remainder, const uint32_t* value, uint32_t divisor);
uint32_t DivideByWord(uint32_t* out, const uint32_t* a, uint32_t divisor, int32_t n);
// Quotient and remainder have m words like the dividend; the divisor has n. -1 for a zero
// divisor, else 0. The divisor is restored on return.
int32_t Divide(uint32_t* quotient, uint32_t* remainder, const uint32_t* dividend, int32_t m, uint32_t* divisor,
               int32_t n);
void MultiplyMod(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t* modulus, int32_t n);
// -1 for n = 0. A zero exponent gives 1 mod modulus.
int32_t PowerMod(uint32_t* out, const uint32_t* base, const uint32_t* exponent, uint32_t* modulus, int32_t n);
void InverseMod(uint32_t* out, const uint32_t* a, uint32_t* modulus, int32_t n);
bool IsProbablePrime(const uint32_t* words, int32_t n, int32_t rounds);
// low + a uniform random value in 0 ... span.
int32_t RandomInRange(int32_t low, int32_t span);
} // namespace YBigArith

// An unsigned multi-precision integer, least significant word first.
struct YBigInteger
{
    uint32_t* words = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;

    YBigInteger() = default;
    YBigInteger(const YBigInteger&) = delete;
    YBigInteger& operator=(const YBigInteger&) = delete;
    ~YBigInteger();

    void Free();
    // New words are zero; the capacity grows to exactly the new length and never shrinks.
    void Resize(int32_t newLength);
    void SetWord(uint32_t word);
    void CopyFrom(const YBigInteger& other);
    // The length's worth of words, 4 bytes each, least significant byte and word first.
    void WriteTo(YStream& stream) const;
    // Reads length words; a short read throws "Could not read required data from stream.".
    void ReadFrom(YStream& stream);
    int32_t Compare(const YBigInteger& other) const;
    // Fills every word from the system's cryptographically strong random source.
    void Randomize();
    // A random probable prime of the current length with the top two bits set.
    void MakeRandomPrime(int32_t rounds);
    void PowerMod(YBigInteger& base, YBigInteger& exponent, YBigInteger& modulus);
    // The number of words up to the highest non-zero one.
    int32_t SignificantLength() const;
};
