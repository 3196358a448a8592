#pragma once

// CTrPlDlg: the MIDI console's channel strip as a window object over the
// console's channels widget: it builds one row per pair of a track and an
// instrument the track uses, in part, track and instrument order, and owns
// the rows. GUI thread only.

#include "MIDI/Dialogs/TrPlayRow.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <array>
#include <memory>
#include <vector>

namespace ov {

class CMidi;

class CTrPlDlg : public CWnd {
public:
    explicit CTrPlDlg(CMidi* model = nullptr);
    ~CTrPlDlg() override;

    CMidi* GetMidi() const { return m_pMidi; }
    void SetMidi(CMidi* model) { m_pMidi = model; }
    // The rows built again on the bound channels widget.
    void BuildRows();
    // Deletes every row.
    void OnDestroy() override;

    // Whether the rows are exactly the pairs of track and instrument the
    // model plays now, compared by address only: a row's track or
    // instrument may be gone when the model changed without a hint.
    bool RowsMatchModel() const;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CTrPlayRow* GetRow(int index) const { return m_rows[static_cast<std::size_t>(index)].get(); }

private:
    void DeleteRows();

    CMidi* m_pMidi = nullptr;
    std::vector<std::unique_ptr<CTrPlayRow>> m_rows;
    std::array<CTrPlayRow::SColumn, CTrPlayRow::kColumns> m_columns{};
    UINT m_nFirstId = CTrPlayRow::kFirstId;
};

} // namespace ov
