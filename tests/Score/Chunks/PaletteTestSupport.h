#pragma once

// Checks a chunk's answers to palette queries (tool flags, command, mode)
// against a table of expected answers.

#include "Score/Chunks/Chunk.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ios>

namespace ov::test {

struct SPaletteQuery {
    DWORD tool;
    UINT command;
    int mode;
    bool matches;
};

inline void ExpectPaletteAnswers(const CChunk& chunk, std::initializer_list<SPaletteQuery> queries)
{
    for (const SPaletteQuery& query : queries)
        EXPECT_EQ(chunk.MatchesTool(query.tool, query.command, query.mode), query.matches)
            << std::hex << query.tool << " " << std::dec << query.command << " mode " << query.mode;
}

} // namespace ov::test
