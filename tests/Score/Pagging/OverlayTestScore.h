#pragma once

// A score for the overlay tests: one part of one staff in 4/4, 80 visible
// measures of 12000 layout units (five a line, on more than one page), to
// which a test adds quarters of given velocities, tempo words
// and rubato marks. Edits go through `direct` (no history) or `recorder`
// (into `history`).

#include "Resources/NotationFont.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ov::test {

// Rubato marks as (position, deviation).
using RubatoList = std::vector<std::pair<int, int>>;

class OverlayTestScore {
public:
    static constexpr int kMeasures = 80;
    static constexpr int kColumnWidth = 12000;
    static constexpr int kQuarter = 4;
    // A head on the middle line of its own staff.
    static constexpr int kMiddleLineHead = 0x80000 | 0x8004;
    static constexpr WORD kFileVersion = 586;

    OverlayTestScore()
    {
        EXPECT_TRUE(RegisterNotationFont());
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
        part = AddBuiltPart(score, document, 1, kMeasures);
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        grid = part->GetSystemManager();
        grid->GetSystem(0)->SetTimeSignature(direct, 4, 4);
        for (int column = 0; column < kMeasures; ++column) {
            grid->GetSystem(column)->SetWidth(kColumnWidth);
            Measure(column)->SetVisible(true);
        }
    }

    CMeasure* Measure(int column) const { return grid->GetSystem(column)->GetMeasure(0); }

    // A quarter on the middle line at the position, of the velocity.
    CVerticalEventChunk* AddEvent(int column, int position, int velocity = CNoteChunk::kNormalVelocity)
    {
        auto* event = new CVerticalEventChunk(direct.NewId());
        event->SetPositionDirect(position);
        Measure(column)->AddChunk(*event);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, kQuarter));
        EXPECT_NE(stem, nullptr);
        CNoteChunk* note = stem != nullptr ? stem->AddNewNote(direct.NewId()) : nullptr;
        EXPECT_NE(note, nullptr);
        if (note != nullptr) {
            note->SetPositionRaw(kMiddleLineHead);
            note->SetVelocityRaw(velocity);
        }
        return event;
    }

    CTempoSymbolChunk* AddTempoWord(int column, int position, int tempo)
    {
        const DWORD id = direct.NewId();
        EXPECT_TRUE(CreateMeasureChunk(MakeKind("temp"), id, *Measure(column), position, 0));
        auto* word = dynamic_cast<CTempoSymbolChunk*>(Measure(column)->FindChunk(id));
        EXPECT_NE(word, nullptr);
        if (word != nullptr)
            word->SetTempoDirect(tempo);
        return word;
    }

    // A rubato mark holding the deviation as a file may hold it, also
    // beyond the range an edit keeps: its record is written with a marker
    // value and read back with the deviation in its place.
    CTempoRubatoChunk* AddRubato(int column, int position, int deviation)
    {
        constexpr int marker = 123;
        CTempoRubatoChunk* mark = CreateRubato(direct, *Measure(column), position, direct.NewId(), marker);
        EXPECT_NE(mark, nullptr);
        if (mark == nullptr)
            return nullptr;
        CENFWriter writer;
        mark->WriteRecord(writer, false);
        std::vector<BYTE> bytes = WrittenBytes(writer);
        // Records hold their numbers big-endian.
        const std::vector<BYTE> stored = { 0, 0, 0, marker };
        const auto at = std::find_end(bytes.begin(), bytes.end(), stored.begin(), stored.end());
        EXPECT_NE(at, bytes.end());
        if (at == bytes.end())
            return nullptr;
        for (std::size_t index = 0; index < stored.size(); ++index)
            at[static_cast<std::ptrdiff_t>(index)] = static_cast<BYTE>(static_cast<DWORD>(deviation) >> (24 - 8 * index));
        // A file of the newest version, which has the hidden byte.
        const std::unique_ptr<CENFReader> reader = ReaderOf(bytes, kFileVersion);
        DWORD kind = 0;
        WORD length = 0;
        DWORD id = 0;
        EXPECT_TRUE(reader->ReadRecordHead(kind, length, id));
        mark->ReadBody(*reader);
        EXPECT_EQ(mark->GetRubato(), deviation);
        return mark;
    }

    // The rubato marks of the measure as (position, deviation), in list order.
    RubatoList RubatoMarks(int column) const
    {
        RubatoList marks;
        for (CScoreObject* object : Measure(column)->GetChunks()) {
            if (const auto* mark = dynamic_cast<const CTempoRubatoChunk*>(object))
                marks.emplace_back(mark->GetPosition(), mark->GetRubato());
        }
        return marks;
    }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

} // namespace ov::test
