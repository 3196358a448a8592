/*
 * Checks how texts and lyric syllables are found in the text pool of an old block. OldPoolOf lays
 * out a pool with one string block and its handle, OldPoolFrom loads it through a reader, and the
 * tests look the string up by the offset of the handle from the pool's end. The last test damages
 * the offsets and the handle and expects a refusal instead of a text.
 */
#include "Score/OldFiles/ENFOldTextPool.h"

#include "Score/Format/ENFTestSupport.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// A pool with one string block at 0 (flags byte 5), its characters, and its
// handle right after them: the offset of the handle counted from the end.
std::vector<BYTE> OldPoolOf(BYTE flags, const std::vector<BYTE>& characters, int style, int& offset)
{
    // With five characters the handle lies at 6 + 5 = 11. It stores 11, low byte first, as the
    // distance back to the block at 0, then the style. The pool is 15 bytes long, so the offset is
    // 4.
    std::vector<BYTE> pool = { 0, 0, 0, 0, 0, flags };
    for (BYTE character : characters)
        pool.push_back(character);
    const int handle = static_cast<int>(pool.size());
    pool.insert(pool.end(), { static_cast<BYTE>(handle & 0xFF), static_cast<BYTE>(handle >> 8),
                              static_cast<BYTE>(style & 0xFF), static_cast<BYTE>(style >> 8) });
    offset = static_cast<int>(pool.size()) - handle;
    return pool;
}

CENFOldTextPool OldPoolFrom(const std::vector<BYTE>& bytes)
{
    auto reader = test::ReaderOf(bytes, 290);
    CENFOldTextPool pool;
    pool.Read(*reader, static_cast<int>(bytes.size()));
    EXPECT_FALSE(reader->IsCorrupt());
    return pool;
}

TEST(ENFOldTextPoolTest, TextsAndTheirStyles)
{
    int offset = 0;
    const CENFOldTextPool pool = OldPoolFrom(OldPoolOf(0, { 'H', 0xE9, 'l', 0, 'x' }, 3, offset));
    const struct {
        WORD version;
        int style;
    } cases[] = { { 297, 6 }, { 298, 3 } };
    for (const auto& test : cases) {
        CString text;
        int style = 0;
        ASSERT_TRUE(pool.GetText(test.version, offset, text, style));
        // The zero ends the text, so 'x' is not part of it, and the single byte 0xE9 becomes the
        // two UTF-8 bytes C3 A9.
        EXPECT_EQ(text, CString("H\xC3\xA9l"));
        EXPECT_EQ(style, test.style);
    }
    const CENFOldTextPool lyric = OldPoolFrom(OldPoolOf(0, { 'a', 0 }, 1, offset));
    CString text;
    int style = 0;
    ASSERT_TRUE(lyric.GetText(290, offset, text, style));
    // Style 1 stays 1 even before 298, where style 3 is turned into 6.
    EXPECT_EQ(style, 1);
}

TEST(ENFOldTextPoolTest, LyricLinesSplitIntoSyllables)
{
    int offset = 0;
    // Byte 4 ends a syllable and the byte after it is the flags of the next one. Flags 14 and 12
    // both give '-', and the second syllable, having no characters, gets its separator as text.
    const CENFOldTextPool pool = OldPoolFrom(OldPoolOf(14, { 'l', 'a', 4, 12, 0 }, 1, offset));
    std::vector<CString> syllables;
    std::vector<char> separators;
    ASSERT_TRUE(pool.GetLyrics(offset, syllables, separators));
    EXPECT_EQ(syllables, (std::vector<CString>{ "la", "-" }));
    EXPECT_EQ(separators, (std::vector<char>{ '-', '-' }));

    const CENFOldTextPool more = OldPoolFrom(OldPoolOf(0, { 'a', 4, 15, 4, 3, 'b', 'c', 0 }, 1, offset));
    // The vectors still hold the first result, so GetLyrics has to replace their contents and not
    // append. Flags 0 and 3 give a space and 15 gives '_'.
    ASSERT_TRUE(more.GetLyrics(offset, syllables, separators));
    EXPECT_EQ(syllables, (std::vector<CString>{ "a", "_", "bc" }));
    EXPECT_EQ(separators, (std::vector<char>{ ' ', '_', ' ' }));
}

TEST(ENFOldTextPoolTest, PositionsOutsideThePoolAreRefused)
{
    int offset = 0;
    std::vector<BYTE> bytes = OldPoolOf(0, { 'a', 0 }, 1, offset);
    const CENFOldTextPool pool = OldPoolFrom(bytes);
    CString text;
    int style = 0;
    std::vector<CString> syllables;
    std::vector<char> separators;
    // The pool has 12 bytes and its handle needs four, so 3 is too close to the end and 13 lies
    // before the start.
    for (int bad : { 0, -1, 3, static_cast<int>(bytes.size()) + 1, 1000 }) {
        EXPECT_FALSE(pool.GetText(290, bad, text, style)) << bad;
        EXPECT_FALSE(pool.GetLyrics(bad, syllables, separators)) << bad;
    }
    // A back distance before the pool's start, and one pointing past its end.
    for (BYTE distance : { BYTE{ 0x7F }, BYTE{ 0xFE } }) {
        std::vector<BYTE> broken = bytes;
        // The first two bytes of the handle are its back distance. 0x7F, 0 is 127, though just 8
        // bytes precede the handle; 0xFE, 0xFF taken as signed is -2 and leads forward to 10,
        // where a block head of six bytes no longer fits.
        broken[broken.size() - 4] = distance;
        broken[broken.size() - 3] = distance == 0xFE ? 0xFF : 0;
        EXPECT_FALSE(OldPoolFrom(broken).GetText(290, offset, text, style)) << int(distance);
    }

    // A pool larger than the data left makes the reader corrupt.
    auto reader = test::ReaderOf({ 1, 2, 3 }, 290);
    CENFOldTextPool tooLarge;
    tooLarge.Read(*reader, 4);
    EXPECT_TRUE(reader->IsCorrupt());
    EXPECT_EQ(tooLarge.GetSize(), 0);
}

} // namespace
} // namespace ov
