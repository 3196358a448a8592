#pragma once

// The networks of the page-image benchmarks' head passes: a stand-in with
// fixed answers. The solid-head and note-head networks take every head,
// the stem-head, dot and flag networks none.

#include "Recognition/networks/Tarvix.h"

namespace ov {

class CHeadSearchNetworks : public tarvix::Tarvix {
public:
    tarvix::SymbolData RecognizeSolidNotehead(const tarvix::Rect&) override
    {
        return Answer(170);
    }
    tarvix::SymbolData RecognizeNotehead(const tarvix::Rect&) override
    {
        return Answer(169);
    }
    tarvix::SymbolData RecognizeStemNoteOnLine(const tarvix::Rect&) override
    {
        return Answer(171);
    }
    tarvix::SymbolData RecognizeStemNoteOnSpace(const tarvix::Rect&) override
    {
        return Answer(171);
    }
    tarvix::SymbolData RecognizeDot(const tarvix::Rect&) override
    {
        return Answer(171);
    }
    tarvix::SymbolData RecognizeFlag(const tarvix::Rect&) override
    {
        return Answer(171);
    }

private:
    static tarvix::SymbolData Answer(int code)
    {
        tarvix::SymbolData answer;
        answer.code = code;
        return answer;
    }
};

} // namespace ov
