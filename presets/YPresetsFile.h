#pragma once
// The presets file: one XML document per preset manager, its "preset" elements (packed once
// they have a name) kept in "Directory" folders nested to any depth. Here are the flat preset
// order, packing and unpacking, merging one presets tree into another, and the file's reading
// and writing. Element names and looked-up values compare without regard to case.
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"
#include "core/YXmlItem.h"

class YMemoryStream;

// Appends the folder's presets in flat order: its own "preset" children in document order,
// then the flat order of each "Directory" child in turn. The list does not own them.
void CollectPresets(YXmlItem& folder, YArray<YXmlItem*>& list);

// Packs the presets of the tree that are not packed yet, in place, and answers how many.
// A preset without "name" ends the pass at once with 0; those before it stay packed.
int32_t PackPresets(YXmlItem& root);

// Adds to the target folder every direct source preset whose name it lacks (marked with the
// exchange index) and merges the source's folders into the target's folders of the same
// name, copying whole (every preset marked) those it lacks. A source folder without "Name"
// is skipped. Answers the number of presets added.
int32_t MergePresetTrees(YXmlItem& target, YXmlItem& source, int32_t exchangeIndex);

// Merges the source file's presets into the target file and writes the target only when
// presets were added; either file missing or unreadable throws.
int32_t MergePresetFiles(const YString& targetPath, const YString& sourcePath, int32_t exchangeIndex);

// Sets "ExchangeIndex" on every preset of the folder and its sub-folders (with overwrite,
// else only where it is missing) and answers how many it set.
int32_t SetExchangeIndex(YXmlItem& folder, bool overwrite, const YString& index);

namespace YPresets {

// The names the presets file is made of.
inline const YString PresetElement("preset");
inline const YString FolderElement("Directory");
inline const YString PresetName("name");
inline const YString FolderName("Name");
inline const YString ExchangeIndex("ExchangeIndex");

// The item's name is the name, compared without case.
bool IsNamed(const YXmlItem& item, const YString& name);
// The direct "Directory" child whose "Name" is the name, or null.
YXmlItem* FindFolder(YXmlItem& root, const YString& name);

// Reads the presets file into the root; false when it is missing or cannot be read or
// parsed (the root is then empty and named prefix + "presets").
bool ReadPresetsFile(const YString& path, const YString& prefix, YXmlItem& root);
// Reads the presets file that an operation is about to change: a missing one gives an empty
// root named prefix + "presets"; any other failure throws the reader's YException, so that
// a damaged or locked file is never written over.
void LoadPresetsForChange(const YString& path, const YString& prefix, YXmlItem& root);
// Writes the root in the indented form as "utf-8", making the folder when needed.
void WritePresetsFile(const YString& path, const YXmlItem& root);

// Reads the bytes (from their start) as zlib-packed XML, inflating at most maxInflatedBytes;
// bytes that do not inflate or parse are read again as plain XML, whose failure propagates.
void LoadPackedOrPlain(YXmlItem& item, YMemoryStream& bytes, int64_t maxInflatedBytes);
// Appends the bytes that pairs of hexadecimal digits (either case) give; an odd last
// character is dropped, any other character throws "Invalid character to be converted to a
// number.".
void DecodeHexadecimal(const YString& text, YMemoryStream& bytes);
void DecodeHexadecimal(const uint8_t* text, int64_t count, YMemoryStream& bytes);
// The upper-case hexadecimal text of the stream's bytes.
YString EncodeHexadecimal(YMemoryStream& bytes);

// The position step places after current among n presets, wrapped into 0..n-1 (n > 0).
int32_t StepPosition(int32_t current, int32_t step, int32_t n);
// The number of further presets the randomiser mixes into the first of n candidates.
int32_t MixCount(int32_t n, bool multi);

} // namespace YPresets
