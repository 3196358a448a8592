/*
 * Chooses and builds the text engine for a caller and writes the results that all engines share as
 * text. CreateEngine first asks the installed maker, and only without one does it go by the engine
 * choice. The maker is one process-wide slot with no lock, which is why it must be set before
 * workers start.
 */
#include "Recognition/ocr/TextOcr.h"

#include "Recognition/ocr/DummyOcr.h"
#include "Recognition/ocr/OVOcr.h"
#include "Recognition/ocr/OcrLogging.h"
#include "Recognition/ocr/TesseractOcr.h"
#include "Score/ProgramFolders.h"

namespace ov {

namespace {

CTextOcr::EngineMaker& InstalledEngineMaker()
{
    // A function-local static is built on first use, so setting a maker during another file's
    // static initialisation works too.
    static CTextOcr::EngineMaker maker;
    return maker;
}

} // namespace

CTextOcr::CTextOcr(CScoreBuilder* builder) : m_pBuilder(builder) {}

CTextOcr::~CTextOcr() = default;

CString CTextOcr::GetTesseractDataFolder()
{
    return GetProgramFolders().ResourcesFolder() + "/tesseract";
}

void CTextOcr::SetEngineMaker(EngineMaker maker)
{
    InstalledEngineMaker() = std::move(maker);
}

std::unique_ptr<CTextOcr> CTextOcr::CreateEngine(tarvix::Tarvix* network, CScoreBuilder* builder, int engineChoice)
{
    // An installed maker wins over every choice, receives the number unchecked, and its result is
    // passed on as it is, even if null.
    if (InstalledEngineMaker())
        return InstalledEngineMaker()(network, builder, engineChoice);
    const CString folder = GetTesseractDataFolder();
    switch (engineChoice) {
    case kTesseractLegacyEngine:
        return std::make_unique<CTesseractOcr>(folder, builder, false);
    case kTesseractEngine:
        return std::make_unique<CTesseractOcr>(folder, builder, true);
    case kNoTextEngine:
        return std::make_unique<DummyOcr>();
    // Leaves the switch for the shared return below, where unknown values end up as well.
    case kOwnTextEngine:
        break;
    default:
        qCWarning(lcOcr).nospace() << "unknown OCR engine option: " << engineChoice;
        break;
    }
    return std::make_unique<COVOcr>(network, builder);
}

// Works through the virtual GetResults, so a derived engine can put its own text in front and call
// this for the rest.
std::string CTextOcr::Dump() const
{
    std::string text = "Lines info[" + std::to_string(GetLinesInfo().size()) + "]:\n";
    for (const TOcrLineInfo& info : GetLinesInfo()) {
        text += "  linfo: ";
        AppendLineInfoText(text, info, 0, ' ');
        text += '\n';
    }
    text += "Lines results[" + std::to_string(GetLineResults().size()) + "]:\n";
    for (std::size_t i = 0; i < GetLineResults().size(); ++i) {
        text += "  " + std::to_string(i) + " lres: ";
        AppendLineText(text, GetLineResults()[i], 0, ' ');
        text += '\n';
    }
    text += "Symbols results[" + std::to_string(GetSymbolResults().size()) + "]:\n";
    for (const TOcrSymbol& symbol : GetSymbolResults()) {
        text += "  symb: ";
        AppendSymbolText(text, symbol, 0, ' ');
        text += '\n';
    }
    text += '\n';
    return text;
}

} // namespace ov
