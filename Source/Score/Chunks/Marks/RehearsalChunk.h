#pragma once

// CRehearsalChunk ('fing'): a rehearsal mark, a text chunk that is always
// in style 5, the rehearsal-mark style of the score's text-style library.
// Files before version 586 stored only its number.

#include "Score/Chunks/Marks/TextChunk.h"

namespace ov {

class CRehearsalChunk : public CTextChunk {
public:
    static constexpr int kStyle = 5;
    static constexpr UINT kCommand = 16577;

    // One empty line in style 5.
    explicit CRehearsalChunk(DWORD id);
    // One line of the character of code 49 + number ("1" for 0).
    CRehearsalChunk(DWORD id, int number);

    // Takes the lines; the style stays 5.
    void SetTextDirect(const CTextData& text) override;

    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;

    // From version 586 the text chunk's body and the hidden byte again;
    // before it the simple-position body, the 16-bit number and the hidden
    // byte.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
};

// Records the insertion of a rehearsal mark under a new id at the
// position; the new mark (the caller sets its text), or none.
CRehearsalChunk* CreateRehearsal(COperationRecorder& recorder, CMeasure& measure, int position);

} // namespace ov
