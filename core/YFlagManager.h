#pragma once
// A word of N flags (8, 16, 32 or 64) that a class carries as a base, addressed by bit number.
#include <cstdint>
#include <type_traits>

template <int N>
class YFlagManager
{
    static_assert(N == 8 || N == 16 || N == 32 || N == 64, "a flag word is 8, 16, 32 or 64 bits");

public:
    using Word =
        std::conditional_t<N == 8, uint8_t,
                           std::conditional_t<N == 16, uint16_t, std::conditional_t<N == 32, uint32_t, uint64_t>>>;
    static constexpr int FlagCount = N;

    constexpr YFlagManager() = default;
    constexpr explicit YFlagManager(Word initial) : flags_(initial) {}

    // A bit outside the word reads as clear and is never written.
    constexpr bool GetFlag(int bit) const { return IsInside(bit) && (flags_ & Mask(bit)) != 0; }
    constexpr void SetFlag(int bit, bool value)
    {
        if (!IsInside(bit))
            return;
        flags_ = value ? static_cast<Word>(flags_ | Mask(bit)) : static_cast<Word>(flags_ & ~Mask(bit));
    }
    constexpr Word GetFlags() const { return flags_; }
    constexpr void SetFlags(Word value) { flags_ = value; }

private:
    static constexpr bool IsInside(int bit) { return bit >= 0 && bit < N; }
    static constexpr Word Mask(int bit) { return static_cast<Word>(Word{1} << bit); }

    Word flags_ = 0;
};
