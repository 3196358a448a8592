// The symbol stage of a page: the network engine and the text engine made
// for the page, the pictures the networks and the glue look at, the steps
// in their order with the progress and the cancel checks, and the page
// store emptied whatever the outcome. Worker thread of the page.

#include "Recognition/PageRecognizer.h"
#include "Recognition/PageRecognizerSymbolStage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocExc.h"
#include "Recognition/MeasureAreaProfiles.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/classification/LeftoverClassifier.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Progress.h"

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcRecognition)

namespace ov {

namespace {

CPageRecognizer::TNetworkMaker& NetworkMaker()
{
    static CPageRecognizer::TNetworkMaker maker;
    return maker;
}

// The steps of the stage's progress range.
constexpr int kSymbolStageSteps = 15;

// Empties the page store and closes the progress range on every way out.
class CSymbolStageGuard {
public:
    CSymbolStageGuard(CLocPage& page, IProgress* progress)
        : m_page(page)
        , m_progress(progress)
    {
    }
    ~CSymbolStageGuard()
    {
        m_page.Reset();
        m_page.SetByteImage(nullptr);
        m_page.m_pNetworks = nullptr;
        m_page.m_pSymbolData = nullptr;
        m_page.m_barlines.AttachBuilder(nullptr);
        m_page.m_arcs.SetOcrPictures(SOcrPictures());
        m_page.m_ottavas.SetOcrPictures(SOcrPictures());
        if (m_progress != nullptr && m_open)
            m_progress->PopRange();
    }
    CSymbolStageGuard(const CSymbolStageGuard&) = delete;
    CSymbolStageGuard& operator=(const CSymbolStageGuard&) = delete;
    void Open()
    {
        if (m_progress != nullptr) {
            m_progress->PushRange(kSymbolStageSteps);
            m_open = true;
        }
    }

private:
    CLocPage& m_page;
    IProgress* m_progress;
    bool m_open = false;
};

} // namespace

std::unique_ptr<tarvix::Image> MakeBilevelPicture(const ImageRecord* page)
{
    const int width = page != nullptr ? GetImageWidth(page) : 0;
    const int height = page != nullptr ? GetImageHeight(page) : 0;
    auto picture = std::make_unique<tarvix::Image>(unsigned(std::max(width, 0)), unsigned(std::max(height, 0)), 1u,
                                                   1u, static_cast<unsigned char>(255));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = GetImageRow(page, y);
        unsigned char* out = picture->data(0, unsigned(y));
        for (int x = 0; x < width; ++x)
            out[x] = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
    }
    return picture;
}

std::shared_ptr<tarvix::Image> MakeNetworkPicture(const ImageRecord* grey, const tarvix::Image& bilevel)
{
    if (grey == nullptr || grey->block == nullptr || GetImageBitCount(grey) != 8)
        return std::make_shared<tarvix::Image>(bilevel);
    const int width = GetImageWidth(grey);
    const int height = GetImageHeight(grey);
    auto picture = std::make_shared<tarvix::Image>(unsigned(width), unsigned(height), 1u, 1u,
                                                   static_cast<unsigned char>(255));
    const std::uint8_t* colours = GetImageColorTable(grey);
    const int colourCount = GetImageColorCount(grey);
    long long bright = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = GetImageRow(grey, y);
        unsigned char* out = picture->data(0, unsigned(y));
        for (int x = 0; x < width; ++x) {
            // The colour table's blue byte is the grey level of the entry.
            const int level = colours != nullptr && row[x] < colourCount ? colours[4 * row[x]] : row[x];
            out[x] = static_cast<unsigned char>(level);
            bright += level >= 128 ? 1 : 0;
        }
    }
    // Mostly dark: the page is negative, and the networks want bright paper.
    if (bright < static_cast<long long>(width) * height - bright) {
        for (unsigned char& value : *picture)
            value = static_cast<unsigned char>(255 - value);
    }
    return picture;
}

void CPageRecognizer::SetNetworkMaker(TNetworkMaker maker)
{
    NetworkMaker() = std::move(maker);
}

CLocPage& CPageRecognizer::GetLocPage()
{
    if (m_pLocPage == nullptr)
        m_pLocPage = std::make_unique<CLocPage>(this);
    return *m_pLocPage;
}

int CPageRecognizer::ReleaseTextOcr(int result)
{
    delete m_pTextOcr;
    m_pTextOcr = nullptr;
    return result;
}

int CPageRecognizer::RecognizeSymbols(CScoreBuilder& builder, const SOcrPictures& pictures, const ImageRecord* grey,
                                      IProgress* progress)
{
    CLocPage& page = GetLocPage();
    // Step 1: the engines and pictures of the page.
    std::unique_ptr<tarvix::Tarvix> networks = NetworkMaker() ? NetworkMaker()() : std::make_unique<tarvix::Tarvix>();
    const std::unique_ptr<tarvix::Image> bilevel = MakeBilevelPicture(m_pPage);
    networks->SetImage(MakeNetworkPicture(grey, *bilevel));
    networks->LoadNetworks();
    CSymbolStageGuard guard(page, progress);
    page.m_pNetworks = networks.get();
    page.SetByteImage(bilevel.get());
    m_pNetworks = networks.get();
    page.m_barlines.AttachBuilder(&builder);
    // Tuplet digits, ending numbers and octave-line texts are read from
    // the page's pictures.
    page.m_arcs.SetOcrPictures(pictures);
    page.m_ottavas.SetOcrPictures(pictures);
    struct SNetworksGone {
        CPageRecognizer& recognizer;
        ~SNetworksGone() { recognizer.m_pNetworks = nullptr; }
    } networksGone{*this};

    // Step 2.
    if (m_pStaveTable == nullptr || m_pStaveTable->count <= 0 || m_pBarlinesOnPage == nullptr)
        return ReleaseTextOcr(0);
    // Step 3.
    guard.Open();
    try {
        SSymbolStage stage(*this, page, builder, pictures, *bilevel);
        // Step 4: the text engine, and the text regions when asked.
        m_pTextOcr = CTextOcr::CreateEngine(networks.get(), &builder, m_options.textEngine).release();
        if (m_pTextOcr == nullptr)
            return ReleaseTextOcr(0);
        if (m_options.recognizeText)
            m_pTextOcr->RecognizeRegions(pictures, stage.OcrStaves(), progress);
        stage.Step(progress);
        // Step 5: the sign table and the work buffers, attached to every
        // staff store as its parameters are set.
        stage.AllocateSignTable();
        stage.AllocateBuffers();
        stage.Step(progress);
        // Steps 6 to 8: clefs, keys and time signatures at the staff starts.
        ReadStaffStartSigns(stage);
        stage.Step(progress);
        if (stage.Cancelled(progress))
            return ReleaseTextOcr(0);
        // Step 9: the first measure area of every staff begins after the
        // signs at its system's start.
        stage.WriteSignatureEnds();
        // Step 10: the blobs of the measure areas, and the clef, key and
        // time signature changes after the barlines.
        FindClefChangesAfterBarlines(stage);
        stage.Step(progress);
        if (stage.Cancelled(progress))
            return ReleaseTextOcr(0);
        // Step 11: the time signatures after the barlines agreed over the
        // systems.
        stage.AgreeTimeSignaturesAfterBarlines();
        stage.Step(progress);
        if (stage.Cancelled(progress))
            return ReleaseTextOcr(0);
        // Step 12: the staff and gap areas of every system.
        const int systems = int(stage.Systems().size());
        for (int system = 0; system < systems; ++system) {
            MeasureStaffAreas(page, system);
            MeasureGapAreas(page, system);
        }
        if (stage.Cancelled(progress))
            return ReleaseTextOcr(0);
        // Step 13: the leftover objects.
        stage.Step(progress);
        ClassifyLeftoversEarly(*this, &page, progress);
        stage.Step(progress);
        if (stage.Cancelled(progress))
            return ReleaseTextOcr(0);
        // Step 14: the stems and the staff parameters of every staff.
        FindStaffStems(stage, progress);
        // Step 15.
        if (!RunLatePasses(stage, progress))
            return ReleaseTextOcr(0);
        // Step 16.
        ExportSymbols(stage);
        stage.Step(progress);
        return ReleaseTextOcr(1);
    } catch (const CLocExc& fault) {
        qCCritical(lcRecognition) << "symbol stage: the page fails:" << fault.what().ToQString();
    } catch (const CLocExc_BadNum& fault) {
        qCCritical(lcRecognition) << "symbol stage: the page fails:" << fault.what().ToQString();
    } catch (const std::bad_alloc&) {
        qCCritical(lcRecognition) << "symbol stage: the page fails: out of memory";
    }
    return ReleaseTextOcr(0);
}

} // namespace ov
