#pragma once

// CCrescendoChunkData: a written crescendo or decrescendo ('cre-', markers
// 'cre[' and 'cre]', pieces 'cre~'): the word "crescendo" or "decrescendo",
// or the user's own text, followed by a dashed line to the span's end.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"

namespace ov {

class CCrescendoChunkData : public CRelativeDynamicChunkData {
public:
    // The family's kind tags.
    static const ChunkTypes& CCrescendoTypes();

    CCrescendoChunkData(DWORD id, int subType);

    CDynamicCommonChunk* CreatePiece(DWORD id) override;
    // "Delete crescendo" (sub-type 1) or "Delete decrescendo": with an undo
    // history voice, shown state, base pitch and an empty name are recorded
    // first, so that undoing restores them; then the markers and the span.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // The other's base pitch, voice and name, then its per-mille pair in a
    // step of its own.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other) override;
    void SetUncommonNameDirect(const CString& text) override { m_name = text; }
    CString GetUncommonName() const override { return m_name; }

    // After the relative body: the name (from 577 on).
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;

private:
    CString m_name;
};

} // namespace ov
