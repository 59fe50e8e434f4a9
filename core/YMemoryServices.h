#pragma once
// The memory functions shared with sibling modules of the same maker.
#include <cstddef>

// The table that a loading module of the same maker hands over, and that this library copies
// into its own (memory allocated by one library may then be released by the other).
struct YMemoryServiceTable
{
    void* (*allocate)(size_t size);
    void (*release)(void* pointer);
    void* (*reallocate)(void* pointer, size_t size);
    void (*hook1)();
    void (*hook2)();
};

// This library's table; starts with the functions below. Another library may replace it
// while threads allocate: it is changed only through YSetMemoryServices, field by field.
extern YMemoryServiceTable YMemoryServices;
void YSetMemoryServices(const YMemoryServiceTable& table);

// C run-time heap; failure throws "Out of memory.".
void* YMemoryAllocate(size_t size);
// Null throws "NULL cannot be released.".
void YMemoryRelease(void* pointer);
// Size 0 releases (through the table), a null pointer allocates (through the table).
void* YMemoryReallocate(void* pointer, size_t size);
