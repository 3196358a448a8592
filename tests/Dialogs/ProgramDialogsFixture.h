#pragma once

// The fixture of the suites that run the program's property dialogs from a
// built page: the editing fixture's piano part with the program's dialogs
// in place of the scripted ones, the properties click on an object's box,
// and helpers that drive the one modal dialog a call opens through the
// widgets of its form.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Spans/LongChunk.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ov {
namespace test {

class ProgramDialogsFixture : public ScoreContextEditFixture {
protected:
    void SetUp() override
    {
        ScoreContextEditFixture::SetUp();
        if (HasFatalFailure())
            return;
        Context().SetDialogs(&GetScoreDialogs());
    }

    void PropertiesMode()
    {
        GetPaletteManager().ClearTools(true);
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, kModeProperties);
        view->PaintAllPages();
    }

    // Runs the action with the step driving the one dialog it opens.
    template <typename Action>
    static auto Drive(const std::function<void(QWidget*)>& step, Action action)
    {
        ModalDriver driver({ step });
        auto result = action();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    // The box of the row whose chunk is the object, or a span piece of it.
    static CChunkBox* BoxOf(CENFStaff* row, const CScoreObject& object)
    {
        CChunkBoxPool& pool = row->GetBoxPool();
        for (const std::vector<int>* list : { &row->GetChunkBoxes(), &row->GetBarlineBoxes() }) {
            for (const int index : *list) {
                CChunkBox* box = pool.FindRecord(index);
                CChunk* chunk = box != nullptr ? box->GetChunk() : nullptr;
                const auto* piece = dynamic_cast<const CLongChunk*>(chunk);
                if (chunk == &object || (piece != nullptr && piece->GetSpanData() == &object))
                    return box;
            }
        }
        return nullptr;
    }

    // The properties click on the object's box in the row, with the dialog
    // it opens driven by the step; whether the click was taken.
    bool ClickProperties(CENFStaff* row, const CScoreObject& object, const std::function<void(QWidget*)>& step)
    {
        PropertiesMode();
        CChunkBox* box = BoxOf(row, object);
        EXPECT_NE(box, nullptr);
        if (box == nullptr)
            return false;
        Context().SetCurrentBox(box);
        const CRect& rect = box->GetRect();
        return Drive(step, [&] {
            return Context().ShowProperties({ 0, 0, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0 });
        });
    }

public:
    // The form's widget of the object name.
    template <typename Widget>
    static Widget* Child(QWidget* modal, const char* name)
    {
        auto* widget = modal->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void Tick(QWidget* modal, const char* name)
    {
        if (auto* button = Child<QAbstractButton>(modal, name))
            button->click();
    }
    static void Ok(QWidget* modal)
    {
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
    static void Cancel(QWidget* modal)
    {
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    }
};

} // namespace test
} // namespace ov
