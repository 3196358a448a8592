#pragma once

// CAccelerandoChunkData: an accelerando, decelerando or ritenuto ('acc-',
// markers 'acc[' and 'acc]', pieces 'acc~'): the word "accel.", "decel." or
// "rit.", or the user's own text, followed by a dashed line to the span's
// end; in playback a ramp of tempo events from start percent to end percent
// of the tempo in force.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"

namespace ov {

class CMeasure;

class CAccelerandoChunkData : public CTempoChunkData {
public:
    static constexpr int kAccelerando = 3;
    static constexpr int kDecelerando = 4;
    static constexpr int kRitenuto = 9;

    // A kind other than 3, 4 and 9 becomes 3 with the percentages 100 and
    // 150; the three kinds take theirs from the settings.
    CAccelerandoChunkData(DWORD id, int kind);

    // The kind's word ("accel.", "decel.", "rit."), default percentages
    // (the application settings, else the built-in values), palette command
    // and deletion step; a kind other than 3, 4 and 9 is taken as 3.
    static const char* GetKindWord(int kind);
    static void GetDefaultPercents(int kind, int& start, int& end);
    static UINT GetKindCommandId(int kind);
    static UINT GetDeleteStepName(int kind);

    int GetSubType() const override { return m_kind; }

    // Pieces from the start marker's measure to the end marker's (new ones
    // with ids from the score's counter), the MIDI group, the layout.
    void RebuildChunks() override;
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    bool IsComplete() const override;
    // The drawn end lies spacing x 9 / 8 right of the end marker.
    int GetEndHandleOffset(int lineSpacing) const override;
    // The deletion step of the kind: with an undo history percentages, base
    // pitch, shown state and an empty name are recorded first, so that
    // undoing restores them; then the markers and the span.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // The other's base pitch, percentages and name, then the percentages
    // once more in a step of their own.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other) override;
    void SetUncommonNameDirect(const CString& text) override { m_name = text; }
    CString GetUncommonName() const override { return m_name; }

    // A copy in the target staff: the markers go to the measures the paste
    // map gives for their source measures at position + offset (carried on
    // into the staff's following measures), then the copy takes this span's
    // properties. The copy keeps no markers when a measure is missing. The
    // new span, or none.
    CAccelerandoChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                     int offset);

    // After the tempo body: the 16-bit kind (clamped), the 16-bit start and
    // end percentages and, from version 577, the name.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;

private:
    int m_kind;
    CString m_name;
};

// Creates a tempo span of the kind from the begin to the end place (new ids
// from the recorder): the span in the begin measure's staff and its two
// markers. The caller opens the step and names it. The span, or none.
CAccelerandoChunkData* CreateAccelerandoSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                             CMeasure& endMeasure, int endPosition, int kind);

} // namespace ov
