// The console's view proxy: a view of the document that hands every update
// of the document to the console and draws nothing.

#include "MIDI/Views/MidiConsoleViewProxy.h"

#include "Document/Orvella4Doc.h"
#include "Document/Orvella4DocSeams.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "MIDI/Views/MidiFrameTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

class CNotifiedConsole : public IDocMidiConsole {
public:
    void Notify(CMidi& model, int hint) override { heard.emplace_back(&model, hint); }
    std::vector<std::pair<CMidi*, int>> heard;
};

using MidiConsoleViewProxyTest = test::MidiWindowFixture;

TEST_F(MidiConsoleViewProxyTest, TheDocumentsUpdatesReachTheConsole)
{
    COrvella4Doc* document = OpenMidi(QStringLiteral("proxy.mid"));
    ASSERT_NE(document, nullptr);
    CNotifiedConsole console;
    SetDocMidiConsole(&console);
    {
        CMidiConsoleViewProxy proxy;
        EXPECT_FALSE(proxy.isVisible());
        EXPECT_EQ(proxy.GetSafeHwnd(), &proxy) << "the proxy is its own widget";
        EXPECT_EQ(proxy.GetMidi(), nullptr) << "no model without a document";
        document->AddView(&proxy);
        EXPECT_EQ(proxy.GetMidi(), document->GetMidiModel());
        document->UpdateAllViews(nullptr, 5, nullptr);
        // The transport tells the console its position resets itself.
        document->UpdateAllViews(nullptr, 13, nullptr);
        proxy.Update(nullptr, 9, nullptr);
        document->RemoveView(&proxy);
    }
    SetDocMidiConsole(nullptr);
    const std::vector<std::pair<CMidi*, int>> expected = {{document->GetMidiModel(), 5},
                                                          {document->GetMidiModel(), 9}};
    EXPECT_EQ(console.heard, expected);
}


// Once the document's first window closed and another opened, the proxy
// stands before the window's views; text is still measured in a window.
TEST_F(MidiConsoleViewProxyTest, AProxyStandingFirstLendsNoDrawingContext)
{
    COrvella4Doc* document = OpenMidi(QStringLiteral("proxyfirst.mid"));
    ASSERT_NE(document, nullptr);
    std::vector<CView*> windows;
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;)
        windows.push_back(document->GetNextView(position));
    ASSERT_FALSE(windows.empty());
    CMidiConsoleViewProxy proxy;
    document->AddView(&proxy);
    for (CView* view : windows) {
        document->RemoveView(view);
        document->AddView(view);
    }
    POSITION first = document->GetFirstViewPosition();
    ASSERT_EQ(document->GetNextView(first), &proxy);
    CWnd* lender = nullptr;
    EXPECT_TRUE(document->UseFirstViewContext([&lender](CDC& dc) { lender = dc.GetWindow(); }));
    EXPECT_EQ(lender, windows.front());
    document->RemoveView(&proxy);
}

} // namespace
} // namespace ov
