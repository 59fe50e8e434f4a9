// Storage of read documents' nodes: the pool's chunks and the allocation that items and
// attribute arrays share. The heap's new and delete stay here, apart from the tree code, so
// that the matching pair is never inlined into one caller.
#include <cstdlib>
#include <new>

#include "core/YXmlItem.h"

namespace YLibraryInternals {

namespace {

// Before every node: the pool that holds it, or null. Sixteen bytes keep the object as
// aligned as a heap block.
struct alignas(16) NodeHeader
{
    YXmlNodePool* pool;
};
static_assert(sizeof(NodeHeader) == YXmlNodePool::HeaderBytes);

constexpr size_t RoundUp16(size_t bytes)
{
    return (bytes + 15) & ~size_t{15};
}

NodeHeader* HeaderOf(void* object)
{
    return static_cast<NodeHeader*>(object) - 1;
}

} // namespace

YXmlNodePool* YXmlNodePool::Create()
{
    void* memory = std::malloc(sizeof(YXmlNodePool));
    if (memory == nullptr)
        throw std::bad_alloc();
    return ::new (memory) YXmlNodePool();
}

namespace {

void FreeChunks(auto*& chunks) noexcept
{
    while (chunks != nullptr) {
        auto* next = chunks->next;
        std::free(chunks);
        chunks = next;
    }
}

} // namespace

YXmlNodePool::~YXmlNodePool()
{
    FreeChunks(chunks_);
    FreeChunks(stringChunks_);
}

void YXmlNodePool::NewStringChunk(size_t need)
{
    // Strings are a small part of a document: chunks of a few kilobytes keep what a string
    // kept after its tree is gone holds on to small.
    constexpr size_t ChunkBytes = 4096;
    const size_t head = RoundUp16(sizeof(Chunk));
    const size_t bytes = head + need > ChunkBytes ? head + need : ChunkBytes;
    auto* chunk = static_cast<Chunk*>(std::malloc(bytes));
    if (chunk == nullptr)
        throw std::bad_alloc();
    chunk->next = stringChunks_;
    stringChunks_ = chunk;
    stringCursor_ = reinterpret_cast<char*>(chunk) + head;
    stringEnd_ = reinterpret_cast<char*>(chunk) + bytes;
}

void* YXmlNodePool::AllocateInNewChunk(size_t bytes)
{
    const size_t need = sizeof(NodeHeader) + RoundUp16(bytes);
    const size_t chunkBytes =
        need + RoundUp16(sizeof(Chunk)) > nextChunkBytes_ ? need + RoundUp16(sizeof(Chunk)) : nextChunkBytes_;
    auto* chunk = static_cast<Chunk*>(std::malloc(chunkBytes));
    if (chunk == nullptr)
        throw std::bad_alloc();
    chunk->next = chunks_;
    chunks_ = chunk;
    cursor_ = reinterpret_cast<char*>(chunk) + RoundUp16(sizeof(Chunk));
    end_ = reinterpret_cast<char*>(chunk) + chunkBytes;
    if (nextChunkBytes_ < 32768)
        nextChunkBytes_ *= 2;
    return Allocate(bytes);
}

void YXmlNodePool::Finish() noexcept
{
    // The node hold is still there: this never lets the pool go.
    if (stringCredits_ > 0)
        holds_.fetch_sub(stringCredits_, std::memory_order_relaxed);
    stringCredits_ = 0;
    held_ = false;
    if (live_ == 0)
        NodesDone();
}

void YXmlNodePool::NodesDone() noexcept
{
    FreeChunks(chunks_);
    cursor_ = nullptr;
    end_ = nullptr;
    DropHolds(1);
}

void YXmlNodePool::DropHolds(int64_t count) noexcept
{
    // The last holder sees every other's writes before the pool goes.
    if (holds_.fetch_sub(count, std::memory_order_acq_rel) == count) {
        this->~YXmlNodePool();
        std::free(this);
    }
}

void* YXmlNodeAllocation::operator new(size_t bytes)
{
    void* memory = std::malloc(sizeof(NodeHeader) + bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    auto* header = static_cast<NodeHeader*>(memory);
    header->pool = nullptr;
    return header + 1;
}

void YXmlNodeAllocation::operator delete(void* object) noexcept
{
    if (object == nullptr)
        return;
    NodeHeader* header = HeaderOf(object);
    if (header->pool != nullptr)
        header->pool->ReleaseOne();
    else
        std::free(header);
}

void YXmlNodeAllocation::operator delete(void* object, YXmlNodePool&) noexcept
{
    operator delete(object);
}

} // namespace YLibraryInternals
