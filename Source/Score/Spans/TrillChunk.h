#pragma once

// CTrillChunk: the piece of a trill (kind 'tri~') in one measure the trill
// crosses; made and owned by its CTrillChunkData, never written. Selection,
// visibility, voice and deletion are the trill's; its drag handles are those
// of every span piece, at the trill's height. Only the first piece shows
// the trill sign; every piece draws its share of the wavy line.

#include "Mac/MacMFC/Rect.h"
#include "Score/Spans/LongChunk.h"

namespace ov {

class CTrillChunkData;

class CTrillChunk : public CLongChunk {
public:
    // Palette commands of the accidentals a trill takes.
    static constexpr UINT kSharpCommand = 16416;
    static constexpr UINT kFlatCommand = 16418;
    static constexpr UINT kNaturalCommand = 16420;

    CTrillChunk(DWORD id, CTrillChunkData* trill);

    CTrillChunkData* GetTrill() const;

    // The drawing box of the piece for its measure drawn at x in a row of
    // line spacing s: from x + start x to x + end x (plus 9s/8 on the last
    // piece), one step above and below the height.
    CRect GetBoxRect(int x, int lineSpacing) const;
    // What Draw hands the drawing context for a piece whose box is given.
    struct SLine {
        bool withSign = false;
        int virtualStart = 0;
        int clipLeft = 0;
        int clipRight = 0;
        int virtualEnd = 0;
        int height = 0;
        int accidental = 0;
    };
    SLine GetLine(const CRect& box, int lineSpacing) const;
    // An accidental tool applied to the trill: in insert mode (0x10) Sharp
    // gives 128, Flat 32, Natural 8 and any other command none; in delete
    // mode (0x40) an accidental command (16416 to 16420) clears it. Recorded
    // as "Change trill accidental"; false when the tool does not apply.
    bool ApplyAccidentalTool(COperationRecorder& recorder, DWORD toolFlags, UINT command);

    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    int GetVoice() const override;
    bool Delete(COperationRecorder& recorder) override;
    // 16440 "Trill".
    UINT GetCommandId() const override;
    // Bit 0 of mode; insert (0x10) with an accidental command; delete
    // (0x40) with no command, an accidental command or the trill command;
    // the tools 0x100, 0x400 and 0x100000; 0x10 with 0x10000 and no
    // command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // The trill's height.
    int GetHandleY() const override;
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
};

} // namespace ov
