#pragma once

// CTupletChunk: the piece of a tuplet (kind 'tup~') in one measure the
// tuplet crosses; made and owned by its CTupletChunkData, never written.
// Selection, visibility, voice and deletion are the tuplet's. Each piece
// draws its share of the one bracket, clipped to its box; the first piece
// offers the start of the bracket as drag handle 1, the last its end as
// handle 2.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Score/Spans/LongChunk.h"

namespace ov {

class CTupletChunkData;

class CTupletChunk : public CLongChunk {
public:
    // Hit-area kinds of the two handles; both are point handles.
    static constexpr int kHandleStart = 1;
    static constexpr int kHandleEnd = 2;
    static constexpr int kPointHandle = 3;
    // Palette commands by ratio.
    static constexpr UINT kDupletCommand = 16498;
    static constexpr UINT kTripletCommand = 16499;
    static constexpr UINT kQuadrupletCommand = 16500;
    static constexpr UINT kQuintupletCommand = 16501;
    static constexpr UINT kSextupletCommand = 16502;
    static constexpr UINT kCustomCommand = 16503;
    static constexpr UINT kSeptupletCommand = 16561;

    CTupletChunk(DWORD id, CTupletChunkData* tuplet);

    CTupletChunkData* GetTuplet() const;

    // The drawing box of the piece for its measure drawn at x in a row of
    // line spacing s: from x + start x to x + end x (plus the tuplet's end
    // offset on the last piece, cut to keep half of s clear of the note that
    // follows the end marker in its measure); vertically the start height and
    // the used end height, widened by two steps.
    CRect GetBoxRect(int x, int lineSpacing) const;
    // What Draw hands the drawing context for a piece whose box is given.
    struct SBracket {
        int virtualStart = 0;
        int startHeight = 0;
        int clipLeft = 0;
        int clipRight = 0;
        int virtualEnd = 0;
        int endHeight = 0;
        CString text;
        int style = 0;
        bool tablature = false;
        bool textInside = false;
    };
    SBracket GetBracket(const CRect& box, int lineSpacing) const;

    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    int GetVoice() const override;
    bool Delete(COperationRecorder& recorder) override;
    // 16498 2:3, 16499 3:2, 16500 4:3, 16501 5:4, 16502 6:4, 16561 7:4, any
    // other ratio 16503.
    UINT GetCommandId() const override;
    // Bit 0 of mode; the delete tool (0x40) with no command or a tuplet
    // command; the tools 0x100, 0x400 and 0x100000; 0x10 with 0x10000 and
    // no command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    int GetHandleY() const override;
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // Handle 1 at (box left, start height) on the first piece, handle 2 at
    // (box right, used end height) on the last, remembering the end offset.
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    // A handle drag records the height of its end (both ends for a level
    // style), then drags its marker to x less the remembered offset.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // Nothing on a tablature staff when printing or without state flag 8
    // (there drawn as hidden).
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
};

} // namespace ov
