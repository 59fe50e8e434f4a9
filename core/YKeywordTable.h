#pragma once
// Keyword tables: the member names of an enumeration in member order, with a small chained
// hash over them that is built on the first lookup. Lookups ignore the case of A-Z (and
// accents); Find answers 0, the first member, for a name that is not in the table, IndexOf
// answers -1.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/YString.h"

class YKeywordTableData
{
public:
    // names: count entries in member order (a null entry counts as the empty name); the array
    // must outlive the table.
    constexpr YKeywordTableData(const char* const* names, int32_t count) : names_(names), count_(count) {}
    YKeywordTableData(const YKeywordTableData&) = delete;
    YKeywordTableData& operator=(const YKeywordTableData&) = delete;

    // The member index of the name; 0 when no name matches or the name is empty. Builds the
    // table on the first call (safe when several threads make it at once).
    int32_t Find(const YString& name);
    // The member index of the name, or -1 when no name matches (the empty name matches only
    // an empty entry). For parsers that must tell the first member from a bad name.
    int32_t IndexOf(const YString& name);
    // Borrows the name at the index (no copy); a null entry gives "". The index is not tested.
    YString NameAt(int32_t index) const;
    // The hash of the name under the current prefix length (before reduction to a bucket).
    int32_t Hash(const YString& name) const;
    // Chooses the prefix length and fills the chains, once; later calls do nothing.
    void Build();

    int32_t GetCount() const { return count_; }
    // The prefix length chosen by the build (1 before it).
    int32_t GetPrefixLength() const { return prefixLength_; }
    bool IsBuilt() const { return built_.load(std::memory_order_acquire); }
    // Placement results, for inspection: the name index at each position and the next
    // position of its chain (count ends a chain).
    const std::vector<int32_t>& GetSlots() const { return slot_; }
    const std::vector<int32_t>& GetNext() const { return next_; }

private:
    void BuildLocked();

    const char* const* names_;
    int32_t count_;
    std::vector<int32_t> slot_;
    std::vector<int32_t> next_;
    int32_t prefixLength_ = 1;
    std::atomic<bool> built_{false};
    std::mutex buildMutex_;
};

// YKeywordTable<E>::Find and friends for an enumeration E, once the owner of E has tied E
// to its table with Y_KEYWORD_TABLE (E, table) next to E's definition. Each table lives
// beside the enumeration or class it names, in that owner's layer.
template <class E>
struct YKeywordTableOf;

#define Y_KEYWORD_TABLE(E, table)                           \
    template <>                                             \
    struct YKeywordTableOf<E>                               \
    {                                                       \
        static YKeywordTableData& Get() { return (table); } \
    }

template <class E>
class YKeywordTable
{
public:
    static int32_t Find(const YString& name) { return YKeywordTableOf<E>::Get().Find(name); }
    static int32_t IndexOf(const YString& name) { return YKeywordTableOf<E>::Get().IndexOf(name); }
    static YString NameAt(int32_t index) { return YKeywordTableOf<E>::Get().NameAt(index); }
    static int32_t Hash(const YString& name) { return YKeywordTableOf<E>::Get().Hash(name); }
    static void Build() { YKeywordTableOf<E>::Get().Build(); }
};
