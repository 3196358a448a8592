#pragma once

// The suite of the end-to-end recognition cases: page files recognised as
// the program recognises them (its settings at their defaults), and the
// pages other engravers printed (tests/Recognition/pages/) recognised once
// per process and held until the suite ends, since several cases read
// different things off one page.

#include "Recognition/ocr/TextOcr.h"

#include <gtest/gtest.h>

#include <QString>

namespace ov {

class CScore;

class RecognitionEndToEndTest : public testing::Test {
public:
    static void TearDownTestSuite();

protected:
    // The path of a page of tests/Recognition/pages/.
    static QString EngravedPage(const char* name);
    // That page recognised by the job's one worker into a score of a
    // headless document, without a text engine unless one is named; null
    // (and the case failed) when it could not be. The cases only read it.
    static const CScore* RecognisedEngravedPage(const char* name, int textEngine = kNoTextEngine);
};

} // namespace ov
