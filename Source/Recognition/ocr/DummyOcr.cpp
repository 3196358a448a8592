/*
 * Serves as an engine that accepts every call and changes nothing, so a caller can use it like a
 * real engine without special cases.
 */
#include "Recognition/ocr/DummyOcr.h"

namespace ov {

DummyOcr::DummyOcr() : CTextOcr(nullptr) {}

void DummyOcr::RecognizeRegions(const SOcrPictures&, const std::vector<TOcrStaff>&, IProgress*) {}

void DummyOcr::RecognizeRegion(const SOcrPictures&, const CRect&) {}

void DummyOcr::RecognizeShortText(const SOcrPictures&, const CRect&) {}

int DummyOcr::ReadNumber(const SOcrPictures&, const CRect&)
{
    return -1;
}

void DummyOcr::Interpret(CLocPage*) {}

} // namespace ov
