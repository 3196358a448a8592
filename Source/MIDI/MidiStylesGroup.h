#pragma once

// CMidiStylesGroup: the performance styles of a model, a part or a track,
// one of each kind, in the order they act: swing before the random
// variation. The groups share the style objects (a part's tracks take the
// part's styles). GUI thread.

#include <memory>
#include <vector>

namespace ov {

class CMidiMeasure;
class CMidiStyle;

class CMidiStylesGroup {
public:
    // A style of a kind the group holds replaces it; a new random style goes
    // to the back, any other to the front.
    void AddStyle(const std::shared_ptr<CMidiStyle>& style);
    // False when the group holds no style of the kind.
    bool RemoveStyle(int kind);
    // The same style objects as the other group.
    void CopyFrom(const CMidiStylesGroup& other) { m_styles = other.m_styles; }
    void Clear() { m_styles.clear(); }
    bool IsEmpty() const { return m_styles.empty(); }
    int GetCount() const { return static_cast<int>(m_styles.size()); }
    CMidiStyle* FindStyle(int kind) const;
    // The styles in the order they act.
    const std::vector<std::shared_ptr<CMidiStyle>>& Get() const { return m_styles; }
    // Every style hears that the measure changed.
    void MeasureChanged(CMidiMeasure& measure) const;
    // Every style in order, before and after the measure's note groups.
    void ApplyBefore(CMidiMeasure& measure) const;
    void ApplyAfter(CMidiMeasure& measure) const;

private:
    std::vector<std::shared_ptr<CMidiStyle>> m_styles;
};

} // namespace ov
