#pragma once

// A MIDI view in a document window, moved onto the document of a small
// MIDI-only model while a case runs and given back to the window's
// document afterwards.

#include "MIDI/Views/MidiViewTestSupport.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

namespace ov {

template <class View>
class MidiViewWorldFixture : public ViewWindowFixture {
protected:
    explicit MidiViewWorldFixture(const CRuntimeClass* pViewClass) : ViewWindowFixture(pViewClass) {}

    void SetUp() override
    {
        ViewWindowFixture::SetUp();
        view = dynamic_cast<View*>(m_pWindowView);
        ASSERT_NE(view, nullptr);
        world.viewDocument.RemoveView(&world.view);
        m_pDocument->m_bAutoDelete = FALSE;
        m_pDocument->RemoveView(view);
        world.viewDocument.AddView(view);
    }
    void TearDown() override
    {
        world.viewDocument.RemoveView(view);
        m_pDocument->AddView(view);
        m_pDocument->m_bAutoDelete = TRUE;
        ViewWindowFixture::TearDown();
    }

    test::MidiViewWorld world;
    View* view = nullptr;
};

} // namespace ov
