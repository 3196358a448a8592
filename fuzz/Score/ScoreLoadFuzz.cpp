// Feeds arbitrary bytes to the whole-score load (CScore::Load: header,
// score record, records, placing the parts, linking), without and with a
// document whose settings read the settings blocks. A score that loads must
// save; it is loaded again and saved again, and the two saves must be equal
// byte for byte. Any read outside the buffer is caught by the address
// sanitizer.

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/SilentProgress.h"

#include <QLoggingCategory>
#include <QtGlobal>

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
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    void SetDrumInstrumentPanVolume(DWORD, DWORD) override {}
    ETaskResult RunProgressTask(const CString&, const std::function<bool(IProgress&)>& task) override
    {
        return task(m_progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
    }
    void ShowErrorMessage(UINT) override {}
    bool UseFirstViewContext(const std::function<void(ov::CDC&)>&) override { return false; }

private:
    LONG m_counter = 0;
    IPropertiesOwner m_settings;
    CSilentProgress m_progress;
};

// A file that loads must save; what it saves must load (into a new
// document, whose id counter starts again at 0, when there is one) and save
// again to the same bytes. Anything else stops the run.
void LoadAndResave(const BYTE* data, int size, bool withDocument)
{
    FuzzDocument document;
    FuzzDocument newDocument;
    CScore score;
    CENFReader reader(data, size, withDocument ? &document : nullptr);
    if (!score.Load(withDocument ? &document : nullptr, reader))
        return;
    std::vector<BYTE> first;
    if (!test::SaveScoreBytes(score, first))
        __builtin_trap();
    CScore again;
    CENFReader rereader(first.data(), static_cast<int>(first.size()), withDocument ? &newDocument : nullptr);
    std::vector<BYTE> second;
    if (!again.Load(withDocument ? &newDocument : nullptr, rereader) || !test::SaveScoreBytes(again, second) || second != first)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every corrupt input would log a warning, and every load that succeeds
    // would report the layout passes that are not built yet.
    QLoggingCategory::setFilterRules(QStringLiteral("ov.score.warning=false"));
    if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        return 0;
    LoadAndResave(data, static_cast<int>(size), false);
    LoadAndResave(data, static_cast<int>(size), true);
    return 0;
}
