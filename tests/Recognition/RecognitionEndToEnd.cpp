/*
 * Recognises an engraved page on first request and hands later cases the held score, keyed by name
 * and text engine. A page enters the map only after recognition succeeds, so a failed one is tried
 * again at the next request. Suite teardown empties the map, which ends the life of the scores
 * handed out.
 */
#include "Recognition/RecognitionEndToEnd.h"

#include "Recognition/PageFileSupport.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "Settings/DefaultApplicationValues.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace ov {

namespace {

struct SRecognisedPage {
    // Declared before the score that points to it, so the score is destroyed first.
    CHeadlessScoreDocument document;
    CScore score;
};

// The pages recognised so far, by name and text engine.
std::map<std::pair<std::string, int>, std::unique_ptr<SRecognisedPage>>& RecognisedPages()
{
    static std::map<std::pair<std::string, int>, std::unique_ptr<SRecognisedPage>> pages;
    return pages;
}

} // namespace

void RecognitionEndToEndTest::TearDownTestSuite()
{
    RecognisedPages().clear();
}

QString RecognitionEndToEndTest::EngravedPage(const char* name)
{
    return QString(OV_ENGRAVED_PAGES "/") + name;
}

const CScore* RecognitionEndToEndTest::RecognisedEngravedPage(const char* name, int textEngine)
{
    std::unique_ptr<SRecognisedPage>& held = RecognisedPages()[{name, textEngine}];
    if (held == nullptr) {
        if (!RegisterNotationFont()) {
            ADD_FAILURE() << "the notation font is not registered";
            return nullptr;
        }
        const CDefaultApplicationValues settings;
        auto page = std::make_unique<SRecognisedPage>();
        page->score.SetDocument(&page->document);
        test::RecognisePageFiles({ EngravedPage(name) }, page->score, textEngine);
        // A fatal assertion inside the helper leaves only the helper, so it is checked here before
        // the page is held.
        if (HasFatalFailure())
            return nullptr;
        held = std::move(page);
    }
    return &held->score;
}

} // namespace ov
