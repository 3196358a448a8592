/*
 * Builds the message text and throws the matching standard exception for the range checks of the
 * collection templates, so the callers need no code path after the call.
 */
#include "Mac/MacMFC/Collections/CollectionErrors.h"

#include <stdexcept>
#include <string>

namespace ov::detail {

void ThrowIndexError(const char* what, long long index, long long size)
{
    // With size 0 the text ends in "outside 0..-1", which marks an empty collection.
    throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) + " outside 0.."
                            + std::to_string(size - 1));
}

void ThrowPositionError(const char* what, const char* problem)
{
    throw std::out_of_range(std::string(what) + ": " + problem);
}

void ThrowCountError(const char* what, long long count)
{
    const std::string message = std::string(what) + ": bad size or count " + std::to_string(count);
    if (count < 0)
        throw std::invalid_argument(message);
    throw std::length_error(message);
}

} // namespace ov::detail
