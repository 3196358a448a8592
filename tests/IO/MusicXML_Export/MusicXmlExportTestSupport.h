#pragma once

// A score built in code for the MusicXML export tests: one part of treble
// staves whose measures are shown, notes placed by staff step, and the
// export of its first part.

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Export/MusicXmlExporter.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <initializer_list>
#include <string>

namespace ov::test {

// Treble staff steps: the bottom line (0x8000) is E4.
constexpr int kC4 = 0x7FFE;
constexpr int kE4 = 0x8000;
constexpr int kG4 = 0x8002;
constexpr int kB4 = 0x8004;
constexpr int kQuarter = 4;
constexpr int kEighth = 5;
constexpr int kHalf = 3;

class MusicXmlExportFixture : public ::testing::Test {
protected:
    MusicXmlExportFixture()
    {
        score.SetDocument(&document);
        document.score = &score;
    }

    CSystemManager& Build(int staves, int columns)
    {
        AddBuiltPart(score, document, staves, columns);
        CSystemManager& grid = *score.GetPart(0)->GetSystemManager();
        for (int row = 0; row < grid.GetStaffCount(); ++row) {
            CStaff& staff = *grid.GetStaff(row);
            staff.GetMeasure(0)->SetStartClefKind(recorder, CClefChunk::kTreble);
            for (int column = 0; column < staff.GetMeasureCount(); ++column)
                staff.GetMeasure(column)->SetVisible(true);
        }
        return grid;
    }

    CMeasure& Measure(int row, int column)
    {
        return *score.GetPart(0)->GetSystemManager()->GetStaff(row)->GetMeasure(column);
    }

    CVerticalEventChunk& Event(CMeasure& measure, int position)
    {
        auto* event = new CVerticalEventChunk(recorder.NewId());
        event->SetPositionDirect(position);
        measure.AddChunk(*event);
        return *event;
    }

    // Heads are own-staff steps unless they carry a staff selector.
    CStemChunk* Stem(CVerticalEventChunk& event, int slot, int code, std::initializer_list<int> steps)
    {
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, event, slot, code));
        if (stem == nullptr)
            return nullptr;
        for (const int step : steps) {
            if (CNoteChunk* note = stem->AddNewNote(recorder.NewId()))
                note->SetPositionRaw((step & CNoteChunk::kSelectorMask) != 0 ? step : CNoteChunk::kOwnStaff | step);
        }
        stem->SortNotes();
        return stem;
    }

    CStemChunk* Note(CMeasure& measure, int position, int code, int step)
    {
        return Stem(Event(measure, position), 0, code, { step });
    }

    // Lays the score out and writes its first part; the file's path.
    QString Export()
    {
        score.Relayout(nullptr);
        PrepareMusicXmlExport(score);
        const QString path = folder.filePath("out.xml");
        FakeProgress progress(-1);
        CMusicXmlExporter exporter(CString(path), &score);
        EXPECT_TRUE(exporter.Export(progress, 0));
        return path;
    }

    // The exported file with line breaks and tabs taken out.
    std::string ExportCompact()
    {
        QFile file(Export());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        bytes.replace("\r\n", "").replace("\t", "");
        return bytes.toStdString();
    }

    FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    QTemporaryDir folder;
};

} // namespace ov::test
