// CMidiKaraokeView: the lyric lines of the tracks, laid out in play order
// and aligned on one time axis.

#include "MIDI/Views/Karaoke/MidiKaraokeView.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>

namespace ov {

namespace {

// The track's measure of the system; a measure repeating the previous one
// stands for that one. None when no measure remains.
CMidiMeasure* KaraokeSungMeasure(const CMidiSystem& system, const CMidiTrack& track)
{
    CMidiMeasure* measure = system.GetTrackMeasure(track);
    while (measure != nullptr && measure->RepeatsLast())
        measure = measure->GetPrevious();
    return measure;
}

// The pass over the system from the start tick.
TKaraokePass KaraokePassOver(CMidiSystem* system, const CMidiTrack& track, LONG start, int number)
{
    TKaraokePass pass;
    pass.start = start;
    pass.pass = number;
    CMidiMeasure* measure = system != nullptr ? KaraokeSungMeasure(*system, track) : nullptr;
    if (measure == nullptr)
        return pass;
    pass.hasMeasure = true;
    pass.length = system->GetLength();
    pass.groups = measure->GetLyrics();
    return pass;
}

// The track's passes: the play order's entries, else each system of its
// part once.
std::vector<TKaraokePass> KaraokePassesOf(const CMidiTrack& track, const CPlayOrder* order)
{
    std::vector<TKaraokePass> passes;
    if (order != nullptr) {
        for (int i = 0; i < order->GetCount(); ++i)
            passes.push_back(KaraokePassOver(order->GetMidiSystem(i), track, order->GetStartTick(i), order->GetEntry(i).pass));
        return passes;
    }
    for (CMidiSystem* system = track.GetPart()->GetFirstSystem(); system != nullptr; system = system->GetNext())
        passes.push_back(KaraokePassOver(system, track, system->GetStartTick(), 0));
    return passes;
}

} // namespace

TKaraokeLine& CMidiKaraokeView::GetLine(CMidiTrack& track)
{
    for (TKaraokeLine& line : m_lines) {
        if (line.track == &track)
            return line;
    }
    const auto k = static_cast<std::size_t>(std::max(0, track.GetSortIndex()));
    m_lines.resize(k + 1);
    TKaraokeLine line;
    line.track = &track;
    return *m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(k), line);
}

CString CMidiKaraokeView::GetSyllableText(const TKaraokeSyllable& syllable) const
{
    return KaraokeSyllableText(syllable, m_bShowDashes != 0);
}

void CMidiKaraokeView::LayoutLine(TKaraokeLine& line, const CPlayOrder* order)
{
    line.syllables.clear();
    line.width = 0;
    line.height = 0;
    CDC* dc = line.track != nullptr && line.track->GetPart() != nullptr ? GetDC() : nullptr;
    if (dc == nullptr)
        return;
    CFont* previousFont = dc->SelectFont(&m_font);
    LayoutKaraokeLine(line, KaraokePassesOf(*line.track, order), m_bShowDashes != 0, kBlankWidth,
                      [dc](const CString& text) { return dc->GetTextExtent(text); });
    dc->SelectFont(previousFont);
    ReleaseDC(dc);
}

void CMidiKaraokeView::LayoutAllLines()
{
    CMidi* model = GetMidi();
    if (model == nullptr)
        return;
    // Lines of removed tracks go with the old layout.
    m_lines.clear();
    for (int p = 0; p < model->GetPartCount(); ++p) {
        CMidiPart* part = model->GetPart(p);
        const std::unique_ptr<CPlayOrder> order = part->BuildPlayOrder();
        for (int t = 0; t < part->GetTrackCount(); ++t)
            LayoutLine(GetLine(*part->GetTrack(t)), order.get());
    }
}

void CMidiKaraokeView::AlignLines()
{
    if (GetMidi() == nullptr)
        return;
    LayoutAllLines();
    AlignKaraokeLines(m_lines);
}

} // namespace ov
