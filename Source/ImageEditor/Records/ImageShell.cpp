/*
 * Keeps the pages of a file in a growable array of heap records. AddImage checks the memory limit,
 * makes room and stores a shallow copy from PutInShell, so the block passes to the list without
 * its pixels being copied. TakeShellImage hands a record back out and leaves a null in its place,
 * and FreeImageShell releases what is still held.
 */
#include "ImageEditor/Records/ImageShell.h"

#include "ImageEditor/ImageMessages.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"

#include <cstdlib>

namespace ov {

namespace {

constexpr int kShellGrowth = 128;

// Summed afresh on each call, so places emptied by TakeShellImage count as 0 and free up
// allowance.
std::int64_t ShellBytes(const ImageShell* list)
{
    std::int64_t bytes = 0;
    for (int i = 0; i < list->count; ++i)
        bytes += GetImageBlockBytes(list->records[i]);
    return bytes;
}

} // namespace

// Zeroed memory means no array and no capacity, so the first AddImage allocates 128 entries
// through realloc.
ImageShell* NewImageShell()
{
    return static_cast<ImageShell*>(std::calloc(1, sizeof(ImageShell)));
}

int AddImage(ImageShell* list, ImageRecord* record)
{
    if (list == nullptr || record == nullptr)
        return kImageBadArgument;
    if (ShellBytes(list) + GetImageBlockBytes(record) > kImageMaxShellBytes) {
        ReportImageError("AddImage", "The pages pass the memory allowed for one file");
        return kImageNoMemory;
    }
    if (list->count == list->capacity) {
        const std::size_t entries = static_cast<std::size_t>(list->capacity) + kShellGrowth;
        // Kept in a separate pointer because a failed realloc leaves the old array valid and still
        // owned by the list.
        auto* grown = static_cast<ImageRecord**>(std::realloc(list->records, entries * sizeof(ImageRecord*)));
        if (grown == nullptr) {
            ReportImageError("AddImage", "Out of memory");
            return kImageNoMemory;
        }
        list->records = grown;
        list->capacity = static_cast<std::int32_t>(entries);
    }
    ImageRecord* held = PutInShell(record);
    if (held == nullptr)
        return kImageNoMemory;
    // The count moves last, so an earlier failure leaves the listed pages as they were.
    list->records[list->count++] = held;
    return kImageOk;
}

ImageRecord* PutInShell(const ImageRecord* record)
{
    auto* held = static_cast<ImageRecord*>(std::malloc(sizeof(ImageRecord)));
    if (held == nullptr) {
        ReportImageError("PutInShell", "Out of memory");
        return nullptr;
    }
    *held = *record;
    return held;
}

int GetShellCount(const ImageShell* list)
{
    return list != nullptr ? list->count : 0;
}

ImageRecord* GetShellImage(const ImageShell* list, int index)
{
    return list->records[index];
}

ImageRecord* TakeShellImage(ImageShell* list, int index)
{
    if (list == nullptr || index < 0 || index >= list->count)
        return nullptr;
    ImageRecord* record = list->records[index];
    // The count stays the same, so other pages keep their indices, and the list no longer frees
    // this record.
    list->records[index] = nullptr;
    return record;
}

void FreeImageShell(ImageShell* list)
{
    if (list == nullptr)
        return;
    for (int i = 0; i < list->count; ++i)
        FreeImageRecord(list->records[i]);
    std::free(list->records);
    std::free(list);
}

std::int64_t GetImageBlockBytes(const ImageRecord* record)
{
    if (record == nullptr || record->block == nullptr)
        return 0;
    // The distance from block to pixels covers what precedes the rows; the 64-bit product avoids
    // int overflow.
    return (record->pixels - record->block) + std::int64_t(record->stride) * GetImageHeight(record);
}

} // namespace ov
