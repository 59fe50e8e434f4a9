#include "core/YKeywordTable.h"

#include "core/YAssert.h"

#include <climits>
#include <cstring>

namespace {

// Hash of the first `prefix` characters (8-bit characters sign-extended): A-Z lowered, the
// low byte taken as a signed byte, weighted by the position.
template <class CharAt>
int32_t HashPrefix(int32_t prefix, int32_t length, CharAt charAt)
{
    const int32_t limit = prefix < length ? prefix : length;
    if (limit <= 0)
        return 1;
    uint32_t h = 1;
    for (int32_t k = 0; k < limit; ++k) {
        int32_t c = charAt(k);
        if (c >= 65 && c <= 90)
            c += 32;
        const int32_t b = static_cast<int8_t>(static_cast<uint8_t>(c & 0xFF));
        h ^= static_cast<uint32_t>(b * (k + 5));
    }
    return static_cast<int32_t>(h);
}

int32_t HashName(int32_t prefix, const char* name)
{
    const int32_t length = name != nullptr ? static_cast<int32_t>(std::strlen(name)) : 0;
    return HashPrefix(prefix, length, [name](int32_t k) {
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<signed char>(name[k])));
    });
}

int32_t Bucket(int32_t hash, int32_t count)
{
    return static_cast<int32_t>(static_cast<uint32_t>(hash) % static_cast<uint32_t>(count));
}

} // namespace

int32_t YKeywordTableData::Hash(const YString& name) const
{
    return HashPrefix(prefixLength_, name.GetLength(),
                      [&name](int32_t k) { return static_cast<int32_t>(name.GetAt(k)); });
}

YString YKeywordTableData::NameAt(int32_t index) const
{
    YASSERT(index >= 0 && index < count_);
    const char* name = names_[index];
    return YString::BorrowStatic(name);
}

void YKeywordTableData::Build()
{
    if (built_.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(buildMutex_);
    if (built_.load(std::memory_order_relaxed))
        return;
    BuildLocked();
    built_.store(true, std::memory_order_release);
}

void YKeywordTableData::BuildLocked()
{
    const int32_t n = count_;
    int32_t maxLength = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t length = names_[i] != nullptr ? static_cast<int32_t>(std::strlen(names_[i])) : 0;
        if (length > maxLength)
            maxLength = length;
    }

    std::vector<int32_t> buckets(static_cast<size_t>(n));
    std::vector<int32_t> counts(static_cast<size_t>(n));
    auto hashAll = [&](int32_t prefix) {
        for (int32_t i = 0; i < n; ++i)
            buckets[i] = Bucket(HashName(prefix, names_[i]), n);
    };

    // The shortest prefix whose largest bucket holds at most two names; else the one with
    // the best score, where a longer prefix must lower the collisions clearly to win.
    int32_t prefix = 1;
    int32_t bestLength = 1;
    int64_t bestScore = INT_MAX;
    bool stopped = false;
    if (maxLength >= 1) {
        for (; prefix <= maxLength; ++prefix) {
            hashAll(prefix);
            std::fill(counts.begin(), counts.end(), 0);
            for (int32_t i = 0; i < n; ++i)
                ++counts[buckets[i]];
            int64_t largest = 0;
            int64_t collisions = 0;
            for (int32_t b = 0; b < n; ++b) {
                if (counts[b] > largest)
                    largest = counts[b];
                if (counts[b] > 1)
                    collisions += counts[b] - 1;
            }
            const int64_t product = largest * collisions;
            if (prefix + product < bestScore) {
                bestLength = prefix;
                if (largest <= 2) {
                    stopped = true;
                    break;
                }
                bestScore = prefix / 4 + product;
            }
        }
    }
    if (!stopped) {
        prefix = bestLength;
        hashAll(prefix);
    }
    prefixLength_ = prefix;

    // Names take their bucket's own position when it is free; the others fill the free
    // positions in order and are linked right behind their bucket's head.
    slot_.assign(static_cast<size_t>(n), 0);
    next_.assign(static_cast<size_t>(n), n);
    std::vector<bool> used(static_cast<size_t>(n), false);
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t b = buckets[i];
        if (!used[b]) {
            used[b] = true;
            slot_[b] = i;
            placed[i] = true;
        }
    }
    int32_t cursor = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (placed[i])
            continue;
        while (cursor < n && used[cursor])
            ++cursor;
        const int32_t b = buckets[i];
        next_[cursor] = next_[b];
        next_[b] = cursor;
        slot_[cursor] = i;
        ++cursor;
    }
}

int32_t YKeywordTableData::Find(const YString& name)
{
    if (name.IsEmpty())
        return 0;
    const int32_t index = IndexOf(name);
    return index < 0 ? 0 : index;
}

int32_t YKeywordTableData::IndexOf(const YString& name)
{
    if (count_ <= 0)
        return -1;
    Build();
    int32_t a = Bucket(Hash(name), count_);
    while (a != count_) {
        const int32_t i = slot_[a];
        const char* entry = names_[i];
        if (YString::CompareRegion(name, 0, YString::BorrowStatic(entry), 0, YString::WholeString) == 0)
            return i;
        a = next_[a];
    }
    return -1;
}
