#pragma once

// ImageShell: the pages of one multi-page file, a growable array of heap
// records that the list owns with their blocks. C-style, like the records.

#include <cstdint>

namespace ov {

struct ImageRecord;

struct ImageShell {
    std::int32_t count;
    std::int32_t capacity;
    ImageRecord** records; // malloc'ed; grows by 128 entries
};

// An empty list, or null.
ImageShell* NewImageShell();
// Appends PutInShell(record), which takes over the record's block (the
// caller's record must not free it afterwards). -1, the block still the
// caller's, when the list cannot grow or its blocks would pass
// kImageMaxShellBytes.
int AddImage(ImageShell* list, ImageRecord* record);
// A new heap record holding the record's fields (and so its block), or null.
ImageRecord* PutInShell(const ImageRecord* record);
int GetShellCount(const ImageShell* list);
// No range check.
ImageRecord* GetShellImage(const ImageShell* list, int index);
// The heap record at the index taken out of the list with its block (the
// caller frees it), its place left empty; null outside the list.
ImageRecord* TakeShellImage(ImageShell* list, int index);
// Frees every record with its block, the array and the list; null ignored.
void FreeImageShell(ImageShell* list);
// Bytes of a record's block (header, table and rows); 0 for an empty one.
std::int64_t GetImageBlockBytes(const ImageRecord* record);

} // namespace ov
