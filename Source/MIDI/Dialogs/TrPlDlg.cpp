/*
 * Builds and owns the rows of the console's channel strip and tells whether they still fit the
 * model. BuildRows walks parts, tracks and the instruments in use and creates a CTrPlayRow for
 * each pair on the bound channels widget. RowsMatchModel repeats that walk without touching the
 * rows' objects, so a caller can find out that the rows must be built again. DeleteRows runs
 * before a rebuild, on destroy and from the destructor.
 */
#include "MIDI/Dialogs/TrPlDlg.h"

#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"

#include <algorithm>
#include <utility>

namespace ov {

CTrPlDlg::CTrPlDlg(CMidi* model) : m_pMidi(model) {}

CTrPlDlg::~CTrPlDlg()
{
    DeleteRows();
}

void CTrPlDlg::DeleteRows()
{
    m_rows.clear();
    // When no channels widget is bound the cast gives null, and only the row objects are dropped.
    if (auto* strip = dynamic_cast<OVQtMidiConsoleChannelsWidget*>(GetSafeHwnd()))
        strip->ClearRows();
}

void CTrPlDlg::OnDestroy()
{
    // The rows go while the widget is still bound, so the strip can be cleared as well.
    DeleteRows();
    CWnd::OnDestroy();
}

bool CTrPlDlg::RowsMatchModel() const
{
    std::vector<std::pair<const CMidiTrack*, const CMidiInstrument*>> played;
    for (int partIndex = 0; m_pMidi != nullptr && partIndex < m_pMidi->GetPartCount(); ++partIndex) {
        const CMidiPart* part = m_pMidi->GetPart(partIndex);
        for (int trackIndex = 0; trackIndex < part->GetTrackCount(); ++trackIndex) {
            const CMidiTrack* track = part->GetTrack(trackIndex);
            for (const auto& [instrument, uses] : track->GetEventUses()) {
                // The same condition as in BuildRows; if the two differed, fresh rows would never
                // match.
                if (uses > 0)
                    played.emplace_back(track, instrument);
            }
        }
    }
    // BuildRows makes one row per pair, so equal counts and every row found among the pairs mean
    // that the two sets are the same.
    if (played.size() != m_rows.size())
        return false;
    std::sort(played.begin(), played.end());
    return std::all_of(m_rows.begin(), m_rows.end(), [&played](const std::unique_ptr<CTrPlayRow>& row) {
        return std::binary_search(played.begin(), played.end(),
                                  std::pair<const CMidiTrack*, const CMidiInstrument*>(row->GetTrack(),
                                                                                       row->GetInstrument()));
    });
}

void CTrPlDlg::BuildRows()
{
    for (int kind = 0; kind < CTrPlayRow::kColumns; ++kind)
        m_columns[static_cast<std::size_t>(kind)] = { kind, kind };
    DeleteRows();
    auto* strip = dynamic_cast<OVQtMidiConsoleChannelsWidget*>(GetSafeHwnd());
    if (strip == nullptr || m_pMidi == nullptr)
        return;
    int row = 0;
    for (int partIndex = 0; partIndex < m_pMidi->GetPartCount(); ++partIndex) {
        CMidiPart* part = m_pMidi->GetPart(partIndex);
        for (int trackIndex = 0; trackIndex < part->GetTrackCount(); ++trackIndex) {
            CMidiTrack* track = part->GetTrack(trackIndex);
            std::vector<CMidiInstrument*> instruments;
            for (const auto& [instrument, uses] : track->GetEventUses()) {
                if (uses > 0)
                    instruments.push_back(instrument);
            }
            // Instruments that compare equal keep the order in which the track's uses list them.
            std::stable_sort(instruments.begin(), instruments.end(),
                             [](const CMidiInstrument* a, const CMidiInstrument* b) {
                                 return CMidiInstrumentList::CompareInstruments(*a, *b);
                             });
            for (CMidiInstrument* instrument : instruments) {
                auto made = std::make_unique<CTrPlayRow>(row, strip);
                // Each row has a block of 16 control IDs, so row 2 starts at m_nFirstId + 32. The
                // row number runs on across tracks and parts.
                made->Create(CRect(), m_nFirstId + 16 * static_cast<UINT>(row), this, track, instrument,
                             m_columns.data(), CTrPlayRow::kColumns);
                // Connected only after Create has filled the widgets, so the filling is not taken
                // for edits.
                made->ConnectSignals();
                m_rows.push_back(std::move(made));
                ++row;
            }
        }
    }
}

} // namespace ov
