// The hidden-symbol toggle of the page view: each kind the toggle knows
// changes in one step "Change chunk visibility" that undo takes back to the
// saved bytes (a note through its stem), and a symbol of another kind stays
// as it is.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Pagging/ScoreContextEditFixture.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ov {
namespace test {
namespace {

constexpr UINT kVisibilityStep = 44115;

class ScoreContextHiddenTest : public ScoreContextEditFixture {
protected:
    CStemChunk* FirstStem() const
    {
        return dynamic_cast<CStemChunk*>(EventsOf(*Measure(0)).front()->GetVoiceChunk(0));
    }
    // The first chunk of the kind in the upper staff's first measure.
    CChunk* FirstOfKind(const char (&kind)[5]) const
    {
        for (CScoreObject* object : Measure(0)->GetChunks()) {
            if (object->GetKind() == MakeKind(kind))
                return dynamic_cast<CChunk*>(object);
        }
        return nullptr;
    }
    // The first piece of the upper staff's first slur.
    CChunk* FirstSlurPiece() const
    {
        for (CScoreObject* object : part->GetSystemManager()->GetStaff(0)->GetSpanData()) {
            if (auto* slur = dynamic_cast<CLongChunkData*>(object); slur != nullptr && slur->GetKind() == MakeKind("slu-"))
                return slur->GetFirstChunk();
        }
        return nullptr;
    }
};

TEST_F(ScoreContextHiddenTest, EachKindTogglesInOneStepThatUndoTakesBack)
{
    struct Case {
        const char* name;
        std::function<CChunk*()> chunk;
        std::function<bool()> hidden;
    };
    const auto stemHidden = [this] { return FirstStem()->IsHidden(); };
    const std::vector<Case> cases = {
        { "stem", [this] { return FirstStem(); }, stemHidden },
        { "note", [this] { return FirstStem()->FirstNote(); }, stemHidden },
        { "clef", [this] { return FirstOfKind("clef"); }, [this] { return FirstOfKind("clef")->IsHidden(); } },
        { "slur piece", [this] { return FirstSlurPiece(); }, [this] { return FirstSlurPiece()->IsHidden(); } },
        { "time signature", [this] { return part->GetSystemManager()->GetSystem(0)->GetTimeSignature(); },
          [this] { return part->GetSystemManager()->GetSystem(0)->GetTimeSignature()->IsHidden(); } },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        CChunk* chunk = entry.chunk();
        ASSERT_NE(chunk, nullptr);
        ASSERT_FALSE(entry.hidden());
        const std::vector<BYTE> before = SavedScoreBytes(score);
        const int steps = history.GetUndoCount();
        Context().ToggleHidden(*chunk);
        EXPECT_TRUE(entry.hidden());
        ASSERT_EQ(history.GetUndoCount(), steps + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), kVisibilityStep);
        history.Undo();
        EXPECT_FALSE(entry.hidden());
        EXPECT_EQ(SavedScoreBytes(score), before);
    }
}

TEST_F(ScoreContextHiddenTest, ASymbolOfAnotherKindStaysAsItIs)
{
    CChunk* event = FirstOfKind("vert");
    ASSERT_NE(event, nullptr);
    const std::vector<BYTE> before = SavedScoreBytes(score);
    Context().ToggleHidden(*event);
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(SavedScoreBytes(score), before);
}

} // namespace
} // namespace test
} // namespace ov
