#pragma once
// The eight tagged attachments that bitmaps, alpha masks and cursors carry.
#include "core/YObject.h"

#include <cstdint>

struct YAttachment
{
    int32_t key = -1; // -1: free
    int32_t kind = 0; // 2: the table owns the object
    YObject* object = nullptr;
};

struct YAttachmentTable
{
    static constexpr int32_t Count = 8;

    YAttachment entries[Count];

    YAttachmentTable() = default;
    YAttachmentTable(const YAttachmentTable&) = delete;
    YAttachmentTable& operator=(const YAttachmentTable&) = delete;
    ~YAttachmentTable() { Empty(); }

    // Frees every used entry, deleting the objects it owns; free entries stay as they are.
    void Empty()
    {
        for (YAttachment& entry : entries) {
            if (entry.key == -1)
                continue;
            entry.key = -1;
            if (entry.kind == 2 && entry.object)
                delete entry.object;
            entry.object = nullptr;
            entry.kind = 0;
        }
    }
};
