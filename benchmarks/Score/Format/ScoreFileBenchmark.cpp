// Saving and loading a long part: 8 staves by 1,200 columns (9,600
// measures, about 100 pages), built in code, saved to a memory buffer and
// loaded back through a document that runs its progress task at once.

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/SilentProgress.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ov;

constexpr int kBenchmarkStaves = 8;
constexpr int kBenchmarkColumns = 1200;

// The least a score needs from its document to be saved and loaded without a user interface: an id
// counter and a way to run tasks. The other calls do nothing or report that there is nothing to
// give.
class BenchmarkDocument : public IScoreDocument {
public:
    LONG& GetIdCounter() override { return m_counter; }
    IPropertiesOwner* GetPropertiesOwner() override { return nullptr; }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    void SetDrumInstrumentPanVolume(DWORD /*pan*/, DWORD /*volume*/) override {}
    // Runs the task on the calling thread and returns after it ends, so its full cost falls inside
    // the timed load. False from the task becomes Failed.
    ETaskResult RunProgressTask(const CString& /*message*/, const std::function<bool(IProgress&)>& task) override
    {
        return task(m_progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
    }
    void ShowErrorMessage(UINT /*stringId*/) override {}
    bool UseFirstViewContext(const std::function<void(ov::CDC&)>&) override { return false; }

private:
    LONG m_counter = 0;
    CSilentProgress m_progress;
};

std::vector<BYTE> SaveLongPart()
{
    BenchmarkDocument document;
    CScore score;
    score.SetDocument(&document);
    // The part takes id 1 from the document's counter. The recorder below is given the same
    // counter, so ids for staves and columns continue from there and do not repeat the part's.
    auto* part = new CPart(static_cast<DWORD>(++document.GetIdCounter()));
    score.AddPart(part);
    part->AttachNew(&score);
    COperationRecorder recorder(nullptr, nullptr, &document.GetIdCounter());
    CSystemManager* grid = part->GetSystemManager();
    // Starts at 1 because the new part already has its first staff; the column loop does likewise,
    // giving 8 x 1,200 measures.
    for (int staff = 1; staff < kBenchmarkStaves; ++staff)
        grid->AddStaff(recorder, CStaff::kNormal, staff);
    for (int column = 1; column < kBenchmarkColumns; ++column)
        grid->AddSystem(recorder, column, false);
    CENFWriter writer;
    score.Save(writer, false);
    // Copies the bytes out, since the writer and its buffer end with this function. The position
    // after saving is the number of bytes written.
    return std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

void BM_SaveLongPart(benchmark::State& state)
{
    BenchmarkDocument document;
    // Declared after the document, so the score is destroyed while its document still exists.
    CScore score;
    const std::vector<BYTE> bytes = SaveLongPart();
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    score.Load(&document, reader);
    for (auto _ : state) {
        CENFWriter writer;
        benchmark::DoNotOptimize(score.Save(writer, false));
        // Assigned, not added up, so it shows the size of one save.
        state.counters["bytes"] = writer.GetPosition();
    }
}
BENCHMARK(BM_SaveLongPart)->Unit(benchmark::kMillisecond);

void BM_LoadLongPart(benchmark::State& state)
{
    const std::vector<BYTE> bytes = SaveLongPart();
    for (auto _ : state) {
        // Document, score and reader are new in each pass, so every load starts from an empty
        // score and the first byte. Their construction and the score's destruction are part of the
        // measured time.
        BenchmarkDocument document;
        CScore score;
        CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
        benchmark::DoNotOptimize(score.Load(&document, reader));
    }
}
BENCHMARK(BM_LoadLongPart)->Unit(benchmark::kMillisecond);

} // namespace
