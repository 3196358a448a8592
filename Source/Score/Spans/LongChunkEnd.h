#pragma once

// CLongChunkEnd: a span's start marker (kinds ending in '[') or end marker
// (kinds ending in ']'). It stands in its measure like any measure chunk and
// carries the id of its span data (CLongChunkData), which it links to when
// the span data is of its own family ('slu[' and 'slu]' with 'slu-'). A
// loaded marker whose span data never appears in the file is dropped after
// the load.

#include "Score/Chunks/MeasureChunk.h"

namespace ov {

class CENFStaff;
class CLongChunkData;

class CLongChunkEnd : public CMeasureChunk {
public:
    // No span data.
    CLongChunkEnd(DWORD kind, DWORD id);
    // The span data lets the marker go first.
    ~CLongChunkEnd() override;

    // Whether a kind is a marker kind ('[' or ']' last).
    static bool IsMarkerKind(DWORD kind);
    // The span data kind of the marker's family ('-' last).
    DWORD GetSpanDataKind() const;
    bool IsStartKind() const;

    CLongChunkData* GetSpanData() const { return m_pSpanData; }
    // Set by the span data when it attaches or detaches the marker.
    void SetSpanDataLink(CLongChunkData* spanData) { m_pSpanData = spanData; }
    // The id written for the span data: the linked span data's, else 0.
    DWORD GetSpanDataId() const;
    // Whether the marker is its span data's start (end) marker.
    bool IsStartMarker() const;
    bool IsEndMarker() const;
    // The span data id in pending row 1 (reader of old files).
    void SetSpanDataId(DWORD id);

    // A drag of the marker to x, in layout units from the row's left edge:
    // the marker goes to the row's measure under x (before the row: the
    // first, past its end: the last) at the position x gives there; the
    // span rebuilds its pieces and the MIDI measure follows. Nothing when
    // the marker's measure is not in the row.
    void DragMarker(int x, const CENFStaff& row, COperationRecorder& recorder);
    // Moves the marker to position p of its measure. Below 0 it steps into
    // the previous measures of its staff (unless its measure opens the row;
    // without a previous measure p becomes 0), above 0x8000 into the next
    // ones (unless its measure closes the row; without a next measure p
    // becomes 0x8000), one measure width of 0x8000 at a time; a hidden
    // measure stepped into becomes visible. The start stays before the end
    // within one measure. Then the span data corrects its markers.
    void MoveMarker(const CENFStaff* row, int p, COperationRecorder& recorder);

    bool IsSpanMarker() const override;
    int GetVoice() const override;
    // Own flag; the span data follows when its flag differs.
    void SetIncluded(bool included) override;
    // For each voice equal to the marker's, the marker is included.
    void IncludeVoices(const int* voices, int count);
    // The span data's deletion; false without span data.
    bool Delete(COperationRecorder& recorder) override;

    // Row 0 the measure id, row 1 exactly the span data id.
    void PrepareRead() override;
    // Measure id, position, span data id.
    void ReadBody(CENFReader& reader) override;
    // The object named by row 1 becomes the span data: span data of the
    // marker's family that names the marker in return; any other object
    // with that id makes the load fail. A 'meas' of row 0
    // becomes the measure.
    void ResolveReference(CScoreObject* object) override;
    // A marker whose span data never appeared leaves its measure and is
    // dropped.
    bool RemoveIfEmpty(CScoreObjectList* removed) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;

private:
    CLongChunkData* m_pSpanData = nullptr;
};

} // namespace ov
