#pragma once

// The graphical view base under test in a document window: a small
// subclass that shows one row per track, and a fixture that moves the view
// onto a document of a small MIDI-only model while a case runs.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelPlayback.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiViewBase.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "MIDI/Views/MidiViewWorldFixture.h"
#include "UI/ViewWindowFixture.h"

#include <QtGui/QImage>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ov {

// One 256-unit row per track of the part; a note is a 16-unit box whose
// place in the row follows its pitch, in magenta.
class CDrawTestView : public CMidiViewBase {
    DECLARE_DYNCREATE(CDrawTestView)

public:
    static constexpr COLORREF kNoteColour = 0xFF00FF;

    int GetRowCount() const override { return m_pPart != nullptr ? m_pPart->GetTrackCount() : 0; }
    int GetRowFontHeight() const override { return 256; }
    int GetRowHeight(int /*row*/) const override { return 256; }
    // Row -1 (the file settings' track) is track 2's.
    CMidiMeasure* GetRowMeasure(CMidiSystem& system, int row) const override
    {
        return system.GetTrackMeasureAt(row < 0 ? 2 : row);
    }
    void FillMeasureRect(CMidiMeasureRect& rect, CMidiMeasure& measure, int /*row*/) override
    {
        for (CMidiTrackEvent* event : measure.GetEvents()) {
            auto* note = dynamic_cast<CMidiNote*>(event);
            if (note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn)
                continue;
            auto item = std::make_unique<CMidiRect>(note);
            const LONG top = 256 - 2 * note->GetPitch() - 16;
            item->SetRect(note->GetTime(), top, note->GetTime() + note->GetDuration(), top + 16);
            item->m_fillColour = kNoteColour;
            rect.AddRect(std::move(item));
        }
    }
    void SetLimits(double minimum) { m_dMinVertZoom = minimum; }
    void SetHot(CMidiRect* rect) { m_pHotRect = rect; }
};

// The process's playback while it lives: it keeps the calls of the model
// (Play with scrub as "scrub", ScrubTo, Locate and previews with their
// ticks or pitches) and
// answers with the state a case sets.
class CRecordingMidiPlayback final : public IMidiModelPlayback {
public:
    CRecordingMidiPlayback() : m_previous(GetMidiModelPlayback()) { GetMidiModelPlayback() = this; }
    ~CRecordingMidiPlayback() { GetMidiModelPlayback() = m_previous; }
    CRecordingMidiPlayback(const CRecordingMidiPlayback&) = delete;
    CRecordingMidiPlayback& operator=(const CRecordingMidiPlayback&) = delete;

    void Play(CMidi&, bool scrub) override
    {
        calls.push_back(scrub ? "scrub" : "play");
        playing = true;
        scrubbing = scrub;
    }
    void ActivateTransport(CMidi&) override {}
    void Stop(CMidi&) override { calls.push_back("stop"); }
    void StopPlayback(CMidi&) override {}
    void Rewind(CMidi&) override
    {
        calls.push_back("rewind");
        playing = false;
        scrubbing = false;
    }
    void DetachTransport(CMidi&) override {}
    bool IsPlaying(const CMidi&) const override { return playing; }
    bool IsPaused(const CMidi&) const override { return false; }
    bool IsScrubbing(const CMidi&) const override { return scrubbing; }
    bool HasTransport(const CMidi&) const override { return true; }
    int GetTransportPosition(const CMidi&) const override { return position; }
    void Locate(CMidi&, int tick) override { calls.push_back("locate " + std::to_string(tick)); }
    void ScrubTo(CMidi&, int tick) override { calls.push_back("scrub to " + std::to_string(tick)); }
    void TrackInserted(CMidi&, CMidiTrack&) override {}
    void TrackRemoved(CMidi&, CMidiTrack&) override {}
    void ForgetEvent(CMidi&, CMidiTrackEvent&) override {}
    void PlayPreview(CMidi&, int pitch, LONG, CMidiInstrument*) override
    {
        calls.push_back("preview " + std::to_string(pitch));
    }
    void PlayHeldPreview(CMidi&, int pitch, CMidiInstrument*) override
    {
        calls.push_back("hold " + std::to_string(pitch));
    }
    void StopHeldPreview(CMidi&) override { calls.push_back("stop"); }

    std::vector<std::string> calls;
    bool playing = false;
    bool scrubbing = false;
    int position = 0;

private:
    IMidiModelPlayback* m_previous;
};

class MidiViewBaseFixture : public MidiViewWorldFixture<CDrawTestView> {
protected:
    MidiViewBaseFixture() : MidiViewWorldFixture(RUNTIME_CLASS(CDrawTestView)) {}

    void SetUp() override
    {
        MidiViewWorldFixture::SetUp();
        SetClientSize(600, 300);
    }

    void Show(CMidiPart* part)
    {
        view->SetPart(part);
        view->RebuildRects();
        view->RecalcLayout();
        view->Repaint();
        Settle();
    }
    QImage Picture() const { return Viewport()->grab().toImage(); }

    // Whether a pixel at most one column away has the colour (lines may
    // blend into their neighbours).
    static bool Near(const QImage& image, int x, int y, COLORREF colour)
    {
        const int r = colour & 0xFF;
        const int g = (colour >> 8) & 0xFF;
        const int b = (colour >> 16) & 0xFF;
        for (int dx = -1; dx <= 1; ++dx) {
            const QRgb pixel = image.pixel(x + dx, y);
            if (std::abs(qRed(pixel) - r) < 40 && std::abs(qGreen(pixel) - g) < 40 && std::abs(qBlue(pixel) - b) < 40)
                return true;
        }
        return false;
    }
};

} // namespace ov
