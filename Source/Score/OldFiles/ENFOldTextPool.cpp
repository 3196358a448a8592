/*
 * Loads a block of old text into memory and resolves the offsets that records hold into plain
 * texts or lyric lines. Read has to fill the pool first; after that both lookups go through
 * FindBlock, which checks the handle and the block header before giving out a position. From there
 * the characters are scanned up to a terminator or the pool's end and decoded from Latin-1 to
 * UTF-8.
 */
#include "Score/OldFiles/ENFOldTextPool.h"

#include "Score/Format/ENFReader.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <string>

namespace ov {

namespace {

constexpr int kOldPoolHandleSize = 4;
constexpr int kOldPoolHeaderSize = 6;
constexpr int kOldPoolFlagsByte = 5;
constexpr BYTE kOldPoolNextSyllable = 4;
constexpr WORD kOldPoolFirstVersionWithNewStyles = 298;
constexpr int kOldPoolAddedStyles = 3;

CString OldPoolText(const std::string& latin1)
{
    const std::string text = DecodeToUtf8Text(latin1, kEncodingLatin1);
    return CString(text.data(), static_cast<int>(text.size()));
}

char OldPoolSeparator(BYTE flags)
{
    // Only the low four bits select the separator.
    switch (flags & 0x0F) {
    case 12:
    case 14:
        return '-';
    case 15:
        return '_';
    default:
        return ' ';
    }
}

} // namespace

void CENFOldTextPool::Read(CENFReader& reader, int size)
{
    // Clearing first means that a refused size leaves an empty pool, in which FindBlock finds
    // nothing.
    m_bytes.clear();
    if (size <= 0)
        return;
    // Checked before the resize, so a size from a damaged file cannot cause a huge allocation.
    if (size > reader.GetRemaining()) {
        reader.SetCorrupt();
        return;
    }
    m_bytes.resize(static_cast<std::size_t>(size));
    reader.ReadBytes(m_bytes.data(), size);
}

int CENFOldTextPool::LittleEndianShort(int position) const
{
    const auto low = static_cast<unsigned>(m_bytes[static_cast<std::size_t>(position)]);
    const auto high = static_cast<unsigned>(m_bytes[static_cast<std::size_t>(position) + 1]);
    // Narrowing to 16 bits restores the sign: bytes FE FF give -2. The caller must have checked
    // that both bytes lie in the pool.
    return static_cast<short>(static_cast<unsigned short>(low | high << 8));
}

bool CENFOldTextPool::FindBlock(int offset, int& characters, int& style) const
{
    const int size = GetSize();
    const int handle = size - offset;
    if (offset <= 0 || handle < 0 || handle + kOldPoolHandleSize > size) {
        qCWarning(lcScore) << "a text names offset" << offset << "of a pool of" << size << "bytes";
        return false;
    }
    // In a pool of 100 bytes, offset 10 puts the handle at 90; a stored distance of 40 puts the
    // block at 50 and its characters at 56. The distance is signed and may point past the handle,
    // hence the check at both ends.
    const int block = handle - LittleEndianShort(handle);
    if (block < 0 || block + kOldPoolHeaderSize > size) {
        qCWarning(lcScore) << "a text's string block lies outside its pool";
        return false;
    }
    characters = block + kOldPoolHeaderSize;
    style = LittleEndianShort(handle + 2);
    return true;
}

bool CENFOldTextPool::GetText(WORD version, int offset, CString& text, int& style) const
{
    int position = 0;
    if (!FindBlock(offset, position, style))
        return false;
    std::string characters;
    for (; position < GetSize() && m_bytes[static_cast<std::size_t>(position)] != 0; ++position)
        characters.push_back(static_cast<char>(m_bytes[static_cast<std::size_t>(position)]));
    text = OldPoolText(characters);
    // In a version 297 file index 2 becomes 5, while 0 and 1 stay as they are.
    if (version < kOldPoolFirstVersionWithNewStyles && style > 1)
        style += kOldPoolAddedStyles;
    return true;
}

bool CENFOldTextPool::GetLyrics(int offset, std::vector<CString>& syllables, std::vector<char>& separators) const
{
    int position = 0;
    int style = 0;
    syllables.clear();
    separators.clear();
    if (!FindBlock(offset, position, style))
        return false;
    // This is the byte just before the first character, the same place the flags of later
    // syllables have.
    BYTE flags = m_bytes[static_cast<std::size_t>(position - kOldPoolHeaderSize + kOldPoolFlagsByte)];
    for (;;) {
        std::string characters;
        BYTE end = 0;
        for (; position < GetSize(); ++position) {
            end = m_bytes[static_cast<std::size_t>(position)];
            if (end == 0 || end == kOldPoolNextSyllable)
                break;
            characters.push_back(static_cast<char>(end));
        }
        const char separator = OldPoolSeparator(flags);
        if (characters.empty() && (flags & 0x0F) == 12)
            characters = "-";
        else if (characters.empty() && (flags & 0x0F) == 15)
            characters = "_";
        // Both lists grow together, so a separator has the same index as its syllable.
        syllables.push_back(OldPoolText(characters));
        separators.push_back(separator);
        // After a next-syllable byte comes the next syllable's flags byte.
        if (position >= GetSize() || end != kOldPoolNextSyllable || position + 1 >= GetSize())
            return true;
        // The check above guarantees this byte. The next start may equal the pool's size, which
        // yields one last empty syllable.
        flags = m_bytes[static_cast<std::size_t>(position) + 1];
        position += 2;
    }
}

} // namespace ov
