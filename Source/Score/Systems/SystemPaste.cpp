// CSystem: pasting a clipboard column into a part's grid.

#include "Score/Systems/System.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// The time signature takes effect in the target column: nothing when the
// one in force there has its values, else one starts there (recorded) and
// takes them (recorded), and the columns it governs check their timing.
void SystemPasteTimeSignature(const CTimeSignatureChunk& source, CSystem& target, COperationRecorder& recorder)
{
    // Null as well when the column has no time signature yet, which leads to an insertion below.
    auto* inForce = dynamic_cast<CTimeSignatureChunk*>(target.GetTimeSignature());
    if (inForce != nullptr && inForce->GetNumerator() == source.GetNumerator()
        && inForce->GetDenominator() == source.GetDenominator() && inForce->ShowsAtLineEnd() == source.ShowsAtLineEnd())
        return;
    // One that started in an earlier column must not be changed, as that would alter the columns
    // before the target. If 4/4 runs from column 0 and 3/4 is pasted at column 5, a new one starts
    // at 5; one already starting at 5 is changed in place.
    if (inForce == nullptr || !target.StartsTimeSignature())
        inForce = CTimeSignatureChunk::Insert(recorder, target, recorder.NewId());
    if (inForce == nullptr)
        return;
    CTimeSignatureChunk::Change(*inForce, recorder, source.GetNumerator(), source.GetDenominator(),
                                source.ShowsAtLineEnd());
    // Compares the object, not its values, so the walk ends at the first column under another time
    // signature, even an equal one.
    for (CSystem* column = &target; column != nullptr && column->GetTimeSignature() == inForce;
         column = column->GetNext())
        column->CheckTimeSignatureTiming();
}

} // namespace

// Pastes this column at the index, as a new column or over an existing one, and moves the index on
// by one so that the next call pastes to its right. Returns null, with the index unchanged, when
// no column could be had. Null options mean every row and the full column layout.
CSystem* CSystem::PasteInto(CSystemManager& target, int& index, COperationRecorder& recorder,
                            CPasteAssociationsMap& map, SPasteOptions* options)
{
    // Counts, for each template row, the source staves already placed. Cleared on every call, even
    // when the array belongs to the options, because each column matches its staves from the top
    // again.
    std::array<int, SPasteOptions::kTemplateRows> ownCounters{};
    std::array<int, SPasteOptions::kTemplateRows>& counters = options != nullptr ? options->rowCounters : ownCounters;
    counters.fill(0);

    CSystem* column = nullptr;
    bool added = false;
    if (options != nullptr && options->insert != 0) {
        column = target.AddSystem(recorder, index, options->beforeBarline != 0);
        added = true;
    } else {
        // Without the insert option the column at the index is pasted over; one is added only
        // where the grid has none.
        column = target.GetSystem(index);
        if (column == nullptr) {
            column = target.AddSystem(recorder, index, true);
            added = true;
        }
    }
    if (column == nullptr)
        return nullptr;
    // A column that was already there keeps its width.
    if (added)
        column->Resize(recorder, m_width);
    ++index;

    const bool everyRow = options == nullptr || options->allMeasures != 0 || options->wholeColumns != 0;
    for (int row = 0; row < GetMeasureCount(); ++row) {
        CMeasure* source = GetMeasure(row);
        const CStaff* sourceStaff = GetStaffOfRow(row);
        if (source == nullptr || sourceStaff == nullptr || !(everyRow || source->IsVisible()))
            continue;
        // Clamped because it indexes the instrument map, which has one entry for each template
        // row.
        const int sourceRow = std::clamp(sourceStaff->GetTemplateRow(), 0, SPasteOptions::kTemplateRows - 1);
        const int templateRow =
            options != nullptr ? options->instrumentMap[static_cast<std::size_t>(sourceRow)] : sourceRow;
        // A template the target's full table had no room for (-1) has no
        // staff of its own there; a staff of another template must not take
        // its measures.
        if (templateRow < 0 || templateRow >= SPasteOptions::kTemplateRows)
            continue;
        // The n-th source staff of a template goes to the n-th target staff of that template. With
        // two source staves of template 3, the first finds 0 and takes the first match, the second
        // finds 1 and skips that one; if the target has no second, a staff is added.
        int& used = counters[static_cast<std::size_t>(templateRow)];
        CMeasure* destination = nullptr;
        int skip = used;
        for (int at = 0; at < column->GetMeasureCount() && destination == nullptr; ++at) {
            const CStaff* staff = column->GetStaffOfRow(at);
            // The skip count falls only on staves of the right template, since the tests before it
            // short-circuit.
            if (staff != nullptr && staff->GetTemplateRow() == templateRow && skip-- == 0)
                destination = column->GetMeasure(at);
        }
        if (destination == nullptr) {
            CStaff* added = target.AddStaff(recorder, CStaff::kNormal, target.GetStaffCount());
            if (added == nullptr)
                continue;
            // With its template set, the new staff is found by the search when the next column is
            // pasted, instead of another being added.
            added->SetTemplate(recorder, templateRow);
            added->SetNameAndAbbreviation(recorder, sourceStaff->GetName(), sourceStaff->GetAbbreviation());
            added->SetGroupingFlags(recorder, sourceStaff->GetGroupingFlags());
            // Adding the staff also made its measures in every column, this one included.
            destination = column->GetMeasure(added->GetIndex());
        }
        ++used;
        if (destination == nullptr)
            continue;
        // Entered before the content is pasted, as that step is handed the same map.
        map.AddAssociation(sourceStaff->GetId(), destination->GetStaff());
        // A replaced measure's chunks go before the source's content comes
        // in; a chunk that an earlier deletion took along is skipped.
        if (options != nullptr && options->replace != 0)
            destination->DeleteChunksOfKind(recorder, 0, true);
        source->PasteInto(*destination, recorder, map, options, 0);
    }

    // The source's own time signature is used if one starts there. Otherwise the one governing the
    // target is sought, first at the column and to its left, then to its right.
    if (options == nullptr || options->wholeColumns != 0 || (options->insert != 0 && options->timeSignatures != 0)) {
        if (StartsTimeSignature()) {
            if (const auto* own = dynamic_cast<const CTimeSignatureChunk*>(m_pTimeSignature))
                SystemPasteTimeSignature(*own, *column, recorder);
        } else {
            // The search begins at the column itself; one found in force there has equal values,
            // so the paste then changes nothing.
            const CSystem* left = column;
            while (left != nullptr && left->GetTimeSignature() == nullptr)
                left = left->GetPrevious();
            if (left != nullptr) {
                if (const auto* inForce = dynamic_cast<const CTimeSignatureChunk*>(left->GetTimeSignature()))
                    SystemPasteTimeSignature(*inForce, *column, recorder);
            } else {
                CSystem* right = column->GetNext();
                while (right != nullptr && right->GetTimeSignature() == nullptr)
                    right = right->GetNext();
                auto* later = right != nullptr ? dynamic_cast<CTimeSignatureChunk*>(right->GetTimeSignature())
                                               : nullptr;
                if (later != nullptr && right->StartsTimeSignature()) {
                    SystemPasteTimeSignature(*later, *column, recorder);
                    // The one pasted to the front no longer starts later on:
                    // its deletion hands its columns to the pasted one and
                    // records its values, so that undo brings it back.
                    later->Delete(recorder);
                }
            }
        }
    }

    column->SetParam(recorder, kLineGap, m_lineGap);
    column->SetParam(recorder, kNameOffset, m_nameOffset);
    if (options == nullptr || options->wholeColumns != 0) {
        column->SetParam(recorder, kLeftIndent, m_leftIndent);
        column->SetParam(recorder, kRightIndent, m_rightIndent);
        if (options == nullptr) {
            column->SetMultiRest(recorder, m_multiRest);
            return column;
        }
    } else {
        // Options are not null in this branch. A column pasted without its whole layout takes its
        // indents from the next column, or from the previous one at the end of the grid, to fit
        // its surroundings; a lone column keeps its own.
        const CSystem* neighbour = column->GetNext() != nullptr ? column->GetNext() : column->GetPrevious();
        if (neighbour != nullptr) {
            column->SetParam(recorder, kLeftIndent, neighbour->GetParamValue(kLeftIndent));
            column->SetParam(recorder, kRightIndent, neighbour->GetParamValue(kRightIndent));
        }
        const bool before = options->beforeBarline != 0;
        // Only the barline on the side chosen by the option takes over the source's properties.
        const CBarlineChunk* own = before ? m_pLeftBarline : m_pRightBarline;
        CBarlineChunk* into = before ? column->GetLeftBarline() : column->GetRightBarline();
        if (own != nullptr && into != nullptr)
            own->PasteProperties(*into, recorder);
    }
    column->SetMultiRest(recorder, m_multiRest);
    return column;
}

} // namespace ov
