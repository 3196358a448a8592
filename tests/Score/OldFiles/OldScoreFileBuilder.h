/*
 * Turns plain plan structs into the bytes of an old score file. Score() writes the header and
 * tables and then calls down through Part, Page, System and Block to Record, with optional fields
 * chosen by the builder's version. Record bodies and text pools are prepared beforehand, by
 * OldRecordBodies, OldStem and OldTextPoolBuilder, and copied in unchanged, so they must be made
 * for the same version as the builder. ConvertOldFile finally runs the finished bytes through the
 * loader.
 */
#pragma once

// A small builder of score files older than version 512 for the tests of
// the old-file converter: records, record blocks, systems, pages, parts and
// the score block, each written as the version of the file lays it out.

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreFileLoader.h"
#include "Score/Score.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace ov::test {

// One record of a block: its kind, head values and body bytes (built for
// the file's version by the caller, see the helpers below).
struct OldRecordPlan {
    // Needs at least four characters: the fourth decides whether the record has a rectangle.
    std::string kind;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Stored as a word from 285 and as a single byte before.
    int originX = 0;
    int count = 1;
    int flags = 0;
    std::vector<BYTE> body;
};

struct OldStaffEntryPlan {
    int row = 0;
    int sizeIndex = 0;
    int distance = 0; // page dots
};

struct OldBlockPlan {
    int left = 0;
    int top = 0;
    int right = 1000;
    int bottom = 100;
    // Records while the running sum of the count bytes is not above it are
    // read after the 'send' record.
    int countLimit = 0;
    // The 'send' record belongs at the end of this list, since dropped is written directly behind
    // it. No record count is stored.
    std::vector<OldRecordPlan> records;
    std::vector<OldRecordPlan> dropped;
    std::vector<BYTE> pool;
};

struct OldSystemPlan {
    std::vector<OldStaffEntryPlan> entries;
    // One block per entry.
    std::vector<OldBlockPlan> blocks;
};

struct OldPagePlan {
    // At 300 dots per inch the default page of 2550 by 3300 dots is 8.5 by 11 inches, and a margin
    // of 150 is half an inch.
    int resolution = 300;
    int orientation = 0;
    int width = 2550;
    int height = 3300;
    int margins[4] = { 150, 150, 150, 150 };
    std::string imagePath;
    int imageNumber = 1;
    std::vector<OldSystemPlan> systems;
};

struct OldStaffPlan {
    int programs[4] = { 0, 1, 2, 3 };
    int brackets = 7;
    // Written from 276 on, where -1 becomes the word 0xFFFF.
    int templateIndex = -1;
    std::string name = "Staff";
    std::string abbreviation = "St.";
};

struct OldPartPlan {
    std::string name = "Part";
    std::vector<OldStaffPlan> staves;
    std::vector<OldPagePlan> pages;
};

struct OldStylePlan {
    std::string name;
    int height = 24;
    int width = 10;
    int weight = 400;
    BYTE italic = 0;
    std::string face = "Courier";
    DWORD color = 0;
    DWORD frame = 0;
};

struct OldTemplatePlan {
    std::string name;
    std::string abbreviation;
    int program = 0;
};

struct OldScorePlan {
    DWORD signature = MakeKind("ENF ");
    // Score() writes the version given to the builder's constructor, so a caller has to pass this
    // value there for it to take effect.
    int version = 290;
    std::vector<OldStylePlan> styles;
    // Staff-size entries: the second value is the staff height in dots.
    std::vector<std::pair<int, int>> staffSizes = { { 0, 40 } };
    // Written as the table's count when not -1.
    int staffSizeCount = -1;
    std::vector<OldTemplatePlan> templates;
    std::string drumPattern;
    std::string title = "Title";
    std::string composer = "Composer";
    std::vector<OldPartPlan> parts;
};

class OldScoreFileBuilder {
public:
    explicit OldScoreFileBuilder(int version) : m_version(version) {}

    // The length goes in front as a word and no terminator is counted, so an empty string is just
    // two zero bytes.
    void String(ByteBuilder& out, const std::string& text) const
    {
        out.U16(static_cast<unsigned>(text.size())).Text(text);
    }

    void Record(ByteBuilder& out, const OldRecordPlan& record) const
    {
        out.U32(KindOf(record.kind));
        // From 285 the part after the kind takes four bytes instead of two, because the flags are
        // new and the origin widens to a word. A 'beam' head is thus 16 bytes long with its
        // rectangle, and 14 before 285.
        if (m_version >= 285)
            out.U8(record.count).U8(record.flags).U16(static_cast<unsigned>(record.originX) & 0xFFFF);
        else
            out.U8(record.count).U8(record.originX);
        const char last = record.kind[3];
        if (last != '^' && last != '~') {
            // The mask keeps the low 16 bits, so negative coordinates are stored in two's
            // complement: -2 becomes 0xFFFE.
            for (int value : { record.left, record.top, record.right, record.bottom })
                out.U16(static_cast<unsigned>(value) & 0xFFFF);
        }
        out.Bytes(record.body);
    }

    void Block(ByteBuilder& out, const OldBlockPlan& block) const
    {
        out.U16(0);
        for (int value : { block.left, block.top, block.right, block.bottom })
            out.U16(static_cast<unsigned>(value));
        // The extra word from 279 sits between the rectangle and the zero fields, so leaving it
        // out would shift countLimit and the pool size.
        if (m_version >= 279)
            out.U16(0);
        out.U32(0);
        out.U16(0).U16(0).U16(0).U16(static_cast<unsigned>(block.countLimit));
        // The size is stored from 266 on, but the pool bytes below are written in any version. For
        // older files the pool must therefore stay empty, or its bytes would be taken for what
        // follows the block.
        if (m_version >= 266)
            out.U16(static_cast<unsigned>(block.pool.size()));
        for (const OldRecordPlan& record : block.records)
            Record(out, record);
        // These follow the 'send' record, so countLimit must be high enough for the reader to go
        // on and consume them; otherwise their bytes are taken for the pool.
        for (const OldRecordPlan& record : block.dropped)
            Record(out, record);
        out.Bytes(block.pool);
    }

    void System(ByteBuilder& out, const OldSystemPlan& system) const
    {
        out.U16(0).U16(0).U16(0);
        out.U16(static_cast<unsigned>(system.entries.size()));
        for (const OldStaffEntryPlan& entry : system.entries) {
            // An entry is 11 bytes long, or 15 before 273 with the additional zero field.
            out.U8(entry.row).U8(0).U8(entry.sizeIndex).U32(0);
            if (m_version < 273)
                out.U32(0);
            out.U16(static_cast<unsigned>(entry.distance)).U16(0);
        }
        out.U32(0).U32(0).U16(0);
        // The stored number is that of the entries, and the blocks follow without a count of their
        // own. With unequal lists the reader would lose its place.
        for (const OldBlockPlan& block : system.blocks)
            Block(out, block);
    }

    void Page(ByteBuilder& out, const OldPagePlan& page) const
    {
        out.U16(0);
        out.U16(0).U16(static_cast<unsigned>(page.orientation)).U16(0).U16(static_cast<unsigned>(page.resolution));
        out.U16(0).U16(static_cast<unsigned>(page.width)).U16(static_cast<unsigned>(page.height));
        for (int margin : page.margins)
            out.U16(static_cast<unsigned>(margin));
        String(out, page.imagePath);
        out.U16(static_cast<unsigned>(page.imageNumber));
        out.U16(static_cast<unsigned>(page.systems.size()));
        for (const OldSystemPlan& system : page.systems)
            System(out, system);
    }

    // Called from both Score() and Part(), at a fixed place in each. From 276 the table is gone
    // entirely, without even an empty count.
    void RetiredTable(ByteBuilder& out) const
    {
        if (m_version >= 276)
            return;
        // Writes a count of 1 and a single row of 11 bytes, or 15 before 273.
        out.U32(0).U16(1).Bytes(Filled(m_version >= 273 ? 11 : 15));
    }

    void Part(ByteBuilder& out, const OldPartPlan& part) const
    {
        out.Bytes(Filled(26, 0));
        RetiredTable(out);
        out.U32(0);
        out.U16(static_cast<unsigned>(part.staves.size()));
        // The staves are written in two passes: first the fixed-size rows of all staves, then
        // their template numbers and names. Merging the loops would interleave the two tables and
        // break the format.
        for (const OldStaffPlan& staff : part.staves) {
            out.U8(0).U8(0).U8(0);
            for (int program : staff.programs)
                out.U8(static_cast<unsigned>(program));
            if (m_version < 273)
                out.U32(0);
            out.U16(0).U16(static_cast<unsigned>(staff.brackets));
        }
        for (const OldStaffPlan& staff : part.staves) {
            if (m_version >= 276)
                out.U16(static_cast<unsigned>(staff.templateIndex) & 0xFFFF);
            String(out, staff.name);
            String(out, staff.abbreviation);
        }
        // The block is 40 * 32 = 1280 bytes from 276 and 40 * 36 = 1440 from 288.
        if (m_version >= 276)
            out.Bytes(Filled(40 * (m_version >= 288 ? 36 : 32), 0));
        if (m_version >= 282)
            out.Bytes(Filled(3, 0));
        if (m_version >= 283)
            out.U8(0);
        String(out, part.name);
        // A second string follows the part's name; its text makes it recognizable should it turn
        // up in a converted score.
        String(out, "dropped");
        out.U16(static_cast<unsigned>(part.pages.size()));
        for (const OldPagePlan& page : part.pages)
            Page(out, page);
    }

    static std::vector<BYTE> StyleRecord(const OldStylePlan& style)
    {
        // A style record has a fixed 132 bytes, zeros where nothing is set. The name has room up
        // to offset 64 and the face from 92 to 124, so with the closing zero they may have 63 and
        // 31 characters; nothing here checks that. Offsets 64 to 123 match the layout of a Windows
        // LOGFONTA.
        std::vector<BYTE> record(132, 0);
        std::copy(style.name.begin(), style.name.end(), record.begin());
        // Stores four bytes, lowest first: the weight 400 is 0x190 and becomes 0x90, 0x01, 0, 0.
        const auto little = [&record](int offset, DWORD value) {
            for (int byte = 0; byte < 4; ++byte)
                record[static_cast<std::size_t>(offset + byte)] = static_cast<BYTE>(value >> (8 * byte));
        };
        little(64, static_cast<DWORD>(style.height));
        little(68, static_cast<DWORD>(style.width));
        little(80, static_cast<DWORD>(style.weight));
        record[84] = style.italic;
        std::copy(style.face.begin(), style.face.end(), record.begin() + 92);
        little(124, style.color);
        little(128, style.frame);
        return record;
    }

    std::vector<BYTE> Score(const OldScorePlan& score) const
    {
        ByteBuilder out;
        out.Header(score.signature, static_cast<unsigned>(m_version));
        // Before 267 the styles of the plan are left out without notice.
        if (m_version >= 267) {
            out.U16(static_cast<unsigned>(score.styles.size()));
            for (const OldStylePlan& style : score.styles)
                out.Bytes(StyleRecord(style));
        }
        // A forced count changes the number alone, not the entries written below, so a file can
        // claim more or fewer entries than it holds.
        const int sizeCount = score.staffSizeCount >= 0 ? score.staffSizeCount
                                                        : static_cast<int>(score.staffSizes.size());
        out.U16(static_cast<unsigned>(sizeCount) & 0xFFFF);
        for (const auto& size : score.staffSizes)
            out.U16(static_cast<unsigned>(size.first)).U16(static_cast<unsigned>(size.second) & 0xFFFF);
        out.U16(static_cast<unsigned>(score.templates.size())).U16(0);
        int number = 0;
        for (const OldTemplatePlan& row : score.templates) {
            // Rows are numbered by their position, starting at 0.
            out.U16(static_cast<unsigned>(number++));
            String(out, row.name);
            String(out, row.abbreviation);
            out.U16(static_cast<unsigned>(row.program));
            if (m_version < 276)
                out.U32(0);
            out.U16(0).U32(0);
        }
        if (m_version >= 292) {
            // From 296 the pattern sits in a counted list, here of 0 or 1 entries with two numbers
            // in front of the string. From 292 to 295 it is a bare string, written even when
            // empty.
            if (m_version >= 296) {
                out.U16(score.drumPattern.empty() ? 0 : 1);
                if (!score.drumPattern.empty()) {
                    out.U32(2).U32(9);
                    String(out, score.drumPattern);
                }
            } else {
                String(out, score.drumPattern);
            }
        }
        out.Bytes(Filled(22, 0));
        RetiredTable(out);
        // The number of parts comes before the titles and the version-dependent fields, while the
        // parts themselves close the file.
        out.U16(static_cast<unsigned>(score.parts.size()));
        String(out, score.title);
        String(out, score.composer);
        if (m_version >= 286)
            out.U16(0);
        out.U16(0);
        // These conditions stand in file order, not in the order of the versions: the field that
        // came with 286 precedes the one of 265. Sorting them would change the layout.
        if (m_version >= 265)
            out.U16(0);
        if (m_version >= 271)
            out.U16(3).Bytes(Filled(3));
        if (m_version >= 276)
            out.Bytes(Filled(518, 0));
        if (m_version >= 287)
            out.Bytes(Filled(33, 0));
        for (const OldPartPlan& part : score.parts)
            Part(out, part);
        return out.Get();
    }

private:
    int m_version;
};

inline OldRecordPlan OldRecordOf(const std::string& kind, int left, int top, int right, int bottom)
{
    OldRecordPlan record;
    record.kind = kind;
    record.left = left;
    record.top = top;
    record.right = right;
    record.bottom = bottom;
    return record;
}

// Records of the kinds that frame a line: 'sbeg', 'barl' (at x, value),
// 'send'; a clef and a stem as content.
inline OldRecordPlan OldBarline(int x, int value = 1, int number = 0, int number2 = 0)
{
    OldRecordPlan record = OldRecordOf("barl", x, 0, x + 2, 100);
    // The value is the fifth byte and the two numbers are the last two. They are cut to a byte, so
    // 134 fits but 300 would become 44.
    record.body = { 0, 0, 0, 0, static_cast<BYTE>(value), 0, static_cast<BYTE>(number),
                    static_cast<BYTE>(number2) };
    return record;
}

inline OldRecordPlan OldLineBegin(int x = 0)
{
    // The rectangle has no width, as left and right are both x, and the record has no body.
    return OldRecordOf("sbeg", x, 0, x, 100);
}

inline OldRecordPlan OldLineEnd()
{
    return OldRecordOf("send", 0, 0, 0, 0);
}

inline OldRecordPlan OldClef(int x)
{
    OldRecordPlan record = OldRecordOf("clef", x, 10, x + 20, 90);
    record.body = { 1, 0 };
    return record;
}

// A stem body of the version (the articulation bytes and what follows).
inline OldRecordPlan OldStem(int version, int x)
{
    OldRecordPlan record = OldRecordOf("stem", x, 10, x + 10, 90);
    // Duration 4, stem up and voice 0. With what is added below, the body has 9 bytes before 273,
    // then 12, and 15 from 289, 16 from 293 and 20 from 296.
    record.body = { 4, 0, 8, 0, 0, 0 };
    if (version >= 273) {
        record.body.insert(record.body.end(), { 0, 0, 0, 0, 0 });
        if (version >= 289)
            record.body.insert(record.body.end(), { 0, 0, 0 });
        record.body.push_back(0);
    } else {
        record.body.insert(record.body.end(), { 0, 0, 0 });
    }
    if (version >= 293)
        record.body.push_back(0);
    if (version >= 296)
        record.body.insert(record.body.end(), { 0, 0, 0, 0 });
    return record;
}

// Bodies of the symbol, chord and span records, laid out for the version.
class OldRecordBodies {
public:
    // Has to be the version of the OldScoreFileBuilder that writes the bodies, which copies them
    // without checking their length.
    explicit OldRecordBodies(int version) : m_version(version) {}

    // 'brth', 'fing', 'pedl': the value byte.
    std::vector<BYTE> Value(int value) const { return { static_cast<BYTE>(value) }; }
    // 'clef', 'dyns', 'repe': the value byte and one more.
    std::vector<BYTE> ValuePair(int value) const { return { static_cast<BYTE>(value), 0 }; }
    // 'grcn', 'vrte'.
    std::vector<BYTE> Event(int poolOffset) const
    {
        ByteBuilder out;
        out.Bytes(std::vector<BYTE>(6, 0));
        // Before 266 there is no text pool, so the offset is dropped and the body is just the six
        // zeros.
        if (m_version >= 266)
            out.U16(static_cast<unsigned>(poolOffset));
        return out.Get();
    }
    std::vector<BYTE> KeySignature(bool sharps, int count) const
    {
        return { 0, 0, 0, 0, static_cast<BYTE>(sharps ? 16 : 1), static_cast<BYTE>(count), 0 };
    }
    std::vector<BYTE> TimeSignature(int numerator, int denominator) const
    {
        return { 0, 0, static_cast<BYTE>(numerator), static_cast<BYTE>(denominator) };
    }
    std::vector<BYTE> Text(int poolOffset) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(poolOffset)).U16(0);
        return out.Get();
    }
    std::vector<BYTE> TempoMark(int unit, int dots, int beatsPerMinute) const
    {
        ByteBuilder out;
        // The shift binds more tightly than the or, so unit 4 with one dot gives 4 | 0x100 =
        // 0x104.
        out.U16(static_cast<unsigned>(unit | dots << 8)).U16(static_cast<unsigned>(beatsPerMinute));
        return out.Get();
    }
    std::vector<BYTE> TempoSymbol(int value) const
    {
        std::vector<BYTE> body = { static_cast<BYTE>(value), 0 };
        // The body grows from two bytes to six with version 290.
        if (m_version >= 290)
            body.insert(body.end(), 4, 0);
        return body;
    }
    // Root and bass bytes, the three name fields, the grid and position
    // bytes and the strings' values.
    std::vector<BYTE> Chord(int root, int bass, const std::string& kind, const std::string& extension,
                            const std::string& alteration, int grid, int position,
                            const std::vector<int>& values) const
    {
        ByteBuilder out;
        out.U8(static_cast<unsigned>(root)).U8(static_cast<unsigned>(bass));
        // The three fields are written even when empty, each then as a zero length, because the
        // reader finds the next one by the length before it.
        for (const std::string* field : { &kind, &extension, &alteration })
            out.U16(static_cast<unsigned>(field->size())).Text(*field);
        out.U8(static_cast<unsigned>(grid)).U8(static_cast<unsigned>(position));
        // No count is written in front of the values, so the caller has to supply as many as the
        // reader will expect.
        for (int value : values)
            out.U16(static_cast<unsigned>(value) & 0xFFFF);
        return out.Get();
    }
    // A stem (stemFlags bit 3: up) or, with stemFlags 0, a rest.
    std::vector<BYTE> Stem(int duration, int dots, int stemFlags, int voice, int articA = 0, int fermata = 0) const
    {
        std::vector<BYTE> body = { static_cast<BYTE>(duration), static_cast<BYTE>(dots), static_cast<BYTE>(stemFlags),
                                   static_cast<BYTE>(voice), 0, static_cast<BYTE>(articA) };
        if (m_version >= 273) {
            // The fermata is the fourth of these five bytes. Before 273 it has no place in the
            // body and the argument is ignored.
            body.insert(body.end(), { 0, 0, 0, static_cast<BYTE>(fermata), 0 });
            if (m_version >= 289)
                body.insert(body.end(), 3, 0);
            body.push_back(0);
        } else {
            body.insert(body.end(), 3, 0);
        }
        if (m_version >= 293)
            body.push_back(0);
        if (m_version >= 296)
            body.insert(body.end(), 4, 0);
        return body;
    }
    // 'not~': the step byte (0x88 the reference step) and the head byte.
    std::vector<BYTE> Note(int step, int head) const
    {
        // The body has 6 bytes before 274, 8 from 274 and 9 from 290. As the added bytes are all
        // zero, the order of the two conditions does not show in the result.
        std::vector<BYTE> body = { 0, static_cast<BYTE>(step), 0, 0, static_cast<BYTE>(head), 0 };
        if (m_version >= 290)
            body.push_back(0);
        if (m_version >= 274)
            body.insert(body.end(), 2, 0);
        return body;
    }
    // 'slur', 'tieb', 'tie-': points in dots.
    std::vector<BYTE> Arc(bool slur, int spanId, const std::array<std::pair<int, int>, 4>& points, int voice) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId)).U8(0);
        for (const auto& point : points)
            out.U16(static_cast<unsigned>(point.first) & 0xFFFF).U16(static_cast<unsigned>(point.second) & 0xFFFF);
        out.U32(0);
        // Slurs have a voice from 291 and ties from 294, so the flag must agree with the kind of
        // the record. Without a voice the body is 2 + 1 + 16 + 4 = 23 bytes.
        if (m_version >= (slur ? 291 : 294))
            out.U16(static_cast<unsigned>(voice) & 0xFFFF);
        if (slur && m_version >= 295)
            out.U8(0);
        return out.Get();
    }
    // 'beam' (with heights from 280) and 'bea~'.
    std::vector<BYTE> Beam(bool first, int spanId) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId)).U16(0);
        // Pass first as false for 'bea~', which stays at four bytes in all versions.
        if (first && m_version >= 280)
            out.U16(7).U16(9);
        return out.Get();
    }
    // 'acct', 'all8', 'cres', 'ritt'.
    std::vector<BYTE> Span(const std::string& kind, int spanId, int value, int voice) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId)).U16(0);
        // Before 278 the value must fit into one byte.
        if (m_version >= 278)
            out.U16(static_cast<unsigned>(value));
        else
            out.U8(static_cast<unsigned>(value));
        // The conditions overlap: at 291 a 'cres' has span, extent, value, a zero word and the
        // voice, 10 bytes together, while an 'all8' lacks the zero word and has 8. For 'acct' and
        // 'ritt' the voice argument is ignored.
        if ((kind == "cres" || kind == "acct") && m_version >= 290)
            out.U16(0);
        if (kind == "ritt" && m_version >= 297)
            out.U16(0);
        if ((kind == "cres" || kind == "all8") && m_version >= 291)
            out.U16(static_cast<unsigned>(voice) & 0xFFFF);
        return out.Get();
    }
    // 'dyna' and 'tril'.
    std::vector<BYTE> ValueSpan(const std::string& kind, int spanId, int value, int voice) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId)).U8(static_cast<unsigned>(value));
        // The byte came to 'dyna' with 290, before the voice, but to 'tril' with 292, after it. A
        // 'tril' of 291 therefore has its voice directly behind the value.
        if (m_version >= (kind == "dyna" ? 290 : 292))
            out.U8(0);
        if (m_version >= 291)
            out.U16(static_cast<unsigned>(voice) & 0xFFFF);
        return out.Get();
    }
    std::vector<BYTE> Tuplet(int spanId, int n, int m) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId)).U16(0);
        // The four bytes added with 280 move the two numbers from offset 4 to offset 8.
        if (m_version >= 280)
            out.U32(0);
        out.U8(static_cast<unsigned>(n)).U8(static_cast<unsigned>(m)).U32(0);
        return out.Get();
    }
    std::vector<BYTE> TupletEnd(int spanId) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId)).U16(0).U32(0);
        return out.Get();
    }
    std::vector<BYTE> Arpeggio(int spanId, int otherHand, int kind) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId)).U8(0).U8(0).U8(static_cast<unsigned>(otherHand));
        // Before 299 the kind is not stored and the argument has no effect.
        if (m_version >= 299)
            out.U8(static_cast<unsigned>(kind));
        return out.Get();
    }
    // 'pedd' and, from 275, 'ped^' (offset in dots from the line's start).
    std::vector<BYTE> PedalLine(int spanId, int steps, int value) const
    {
        ByteBuilder out;
        out.U16(static_cast<unsigned>(spanId));
        // A number of steps above 255 can be stored from 275 on, for example 262 as the bytes 1
        // and 6.
        if (m_version >= 275)
            out.U16(static_cast<unsigned>(steps));
        else
            out.U8(static_cast<unsigned>(steps));
        out.U8(static_cast<unsigned>(value));
        return out.Get();
    }
    std::vector<BYTE> PedalStep(int spanId, int offset, int index, int value) const
    {
        ByteBuilder out;
        // The version is not consulted, so this body fits files from 275 on. Before that the span
        // id came first, the index was a single byte and the offset stood last.
        out.U16(static_cast<unsigned>(offset) & 0xFFFF).U16(static_cast<unsigned>(spanId)).U16(static_cast<unsigned>(index));
        out.U8(static_cast<unsigned>(value));
        return out.Get();
    }

private:
    int m_version;
};

// A record of the kind with a body, at (left, top, right, bottom).
inline OldRecordPlan OldRecordWith(const std::string& kind, int left, int top, int right, int bottom,
                                   std::vector<BYTE> body, int originX = 0, int flags = 0)
{
    OldRecordPlan record = OldRecordOf(kind, left, top, right, bottom);
    record.body = std::move(body);
    record.originX = originX;
    record.flags = flags;
    return record;
}

// A text pool built string block by string block; each block's offset,
// counted back from the pool's end, is known once the pool is complete.
class OldTextPoolBuilder {
public:
    // A block of ISO 8859-1 characters (lyric syllables separated by byte 4
    // and their next flags byte) with the first syllable's flags; its index.
    int Add(const std::vector<BYTE>& characters, int style, BYTE flags = 0)
    {
        const int block = static_cast<int>(m_bytes.size());
        m_bytes.insert(m_bytes.end(), { 0, 0, 0, 0, 0, flags });
        m_bytes.insert(m_bytes.end(), characters.begin(), characters.end());
        m_bytes.push_back(0);
        // The handle follows the closing zero of its block. For two characters the distance back
        // is 6 + 2 + 1 = 9. It is stored in 16 bits, low byte first.
        const int handle = static_cast<int>(m_bytes.size());
        const int back = handle - block;
        m_bytes.insert(m_bytes.end(), { static_cast<BYTE>(back & 0xFF), static_cast<BYTE>(back >> 8),
                                        static_cast<BYTE>(style & 0xFF), static_cast<BYTE>(style >> 8) });
        m_handles.push_back(handle);
        // The index is for OffsetOf, as the final offset is not known yet.
        return static_cast<int>(m_handles.size()) - 1;
    }
    int OffsetOf(int index) const
    {
        // Adding a block moves the pool's end and so changes the offsets of earlier ones. Two
        // blocks of one character have handles at 8 and 20 in a pool of 24 bytes, with offsets 16
        // and 4; before the second Add the first offset was 4. Add all the blocks before putting
        // offsets into record bodies.
        return static_cast<int>(m_bytes.size()) - m_handles[static_cast<std::size_t>(index)];
    }
    const std::vector<BYTE>& Get() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
    // Positions counted from the start of the pool, which later blocks do not move.
    std::vector<int> m_handles;
};

// Converts the old file into the score through the loader, which links what
// the converter built; false when the file is refused.
inline bool ConvertOldFile(CScore& score, const std::vector<BYTE>& bytes)
{
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    // The loader is given a reader that has already passed the header, so this call has to come
    // before Parse.
    reader.ReadHeader();
    LONG counter = 0;
    CScoreFileLoader loader(score, reader, counter, nullptr);
    const bool parsed = loader.Parse();
    // Also checks that a refusal and a corrupt reader go together, so a test that expects false
    // need not look at the reader.
    EXPECT_EQ(parsed, !reader.IsCorrupt());
    return parsed;
}

} // namespace ov::test
