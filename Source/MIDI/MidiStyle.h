#pragma once

// CMidiStyle: the base of the performance styles (swing, random variation)
// that act on whole tracks. The model, its parts and their tracks share a
// style through their CMidiStylesGroup, each holding a reference; the style
// goes with the last one. GUI thread.

namespace ov {

class CMidiMeasure;

class CMidiStyle {
public:
    explicit CMidiStyle(int kind) : m_kind(kind) {}
    virtual ~CMidiStyle() = default;

    CMidiStyle(const CMidiStyle&) = delete;
    CMidiStyle& operator=(const CMidiStyle&) = delete;

    // The note-group kind that orders the style's work (19 style list, 20
    // swing, 21 random).
    int GetKind() const { return m_kind; }
    // A measure of a track that holds the style changed.
    virtual void MeasureChanged(CMidiMeasure& measure) = 0;

private:
    int m_kind;
};

} // namespace ov
