// Feeds arbitrary bytes to the whole-score load (CScore::Load: header,
// score record, records, placing the parts, linking), without and with a
// document whose settings read the settings blocks. A score that loads is
// saved, loaded again and saved again: the two saves must be equal. Any read
// outside the buffer is caught by the address sanitizer.

#include "Resources/PropertiesOwner.h"
#include "Score/ENFReader.h"
#include "Score/ENFWriter.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"

#include <QLoggingCategory>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace ov;

// A document that runs the parse at once and shows nothing.
class FuzzDocument : public IScoreDocument {
public:
    FuzzDocument()
    {
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineInt(8201, false, 10);
        m_settings.DefineString(8197, false, "Arial", false);
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineBinary(1000, false, {});
    }

    LONG& GetIdCounter() override { return m_counter; }
    IPropertiesOwner* GetPropertiesOwner() override { return &m_settings; }
    void SetDrumInstrumentPanVolume(DWORD, DWORD) override {}
    ETaskResult RunProgressTask(const CString&, const std::function<bool(IProgress&)>& task) override
    {
        return task(m_progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
    }
    void ShowErrorMessage(UINT) override {}

private:
    class Progress : public IProgress {
    public:
        void PushRange(int) override {}
        void Step(int) override {}
        void PopRange() override {}
        bool IsCancelled() const override { return false; }
    };

    LONG m_counter = 0;
    IPropertiesOwner m_settings;
    Progress m_progress;
};

std::vector<BYTE> Save(CScore& score)
{
    CENFWriter writer;
    if (!score.Save(writer, false))
        return {};
    return std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

void LoadAndResave(const BYTE* data, int size, IScoreDocument* document)
{
    CScore score;
    CENFReader reader(data, size, document);
    if (!score.Load(document, reader))
        return;
    const std::vector<BYTE> first = Save(score);
    if (first.empty())
        return;
    CScore again;
    CENFReader rereader(first.data(), static_cast<int>(first.size()), document);
    if (!again.Load(document, rereader) || Save(again) != first)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every corrupt input would log a warning.
    QLoggingCategory::setFilterRules(QStringLiteral("ov.score.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        return 0;
    LoadAndResave(data, static_cast<int>(size), nullptr);
    FuzzDocument document;
    LoadAndResave(data, static_cast<int>(size), &document);
    return 0;
}
