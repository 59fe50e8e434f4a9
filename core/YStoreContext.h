#pragma once
// The context handed to every Store operation: a direction and the item to work on. One
// Store routine per class writes its settings into the item or reads them back from it.
#include <cstdint>

#include "core/YString.h"

class YXmlItem;

class YStoreContext
{
public:
    // A full context: storing, with an owned root item of that name as the current item.
    explicit YStoreContext(const YString& rootName);
    // A pair around an item the caller owns; it owns nothing and has no root.
    YStoreContext(bool storing, YXmlItem* item);
    ~YStoreContext();
    YStoreContext(const YStoreContext&) = delete;
    YStoreContext& operator=(const YStoreContext&) = delete;

    // Nonzero: store the object into the item; zero: load it from the item.
    uint8_t Direction;
    YXmlItem* Item;

    bool IsStoring() const { return Direction != 0; }
    bool IsLoading() const { return Direction == 0; }
    YXmlItem* GetItem() const { return Item; }
    // The owned root, null for a pair.
    YXmlItem* GetRoot() const { return root_; }

    // The named attribute of the current item, empty when it has none.
    YString GetAttribute(const YString& name) const;

    // Short arrays as one attribute per element, named prefix + (first + i).
    void StoreFloatArray(float* values, int count, const YString& prefix, int first);
    void StoreFloatArray32(float* values, const YString& prefix, int first);
    // Bytes are written as their signed decimal value; an element equal to the default is
    // left out (its attribute removed) and an absent one loads as the default.
    void StoreByteArray(uint8_t* values, int count, const YString& prefix, int first, uint8_t defaultValue);

private:
    YXmlItem* root_;
};
