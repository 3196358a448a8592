// The console's view proxy: a view of the document that hands every update
// of the document to the console and draws nothing.

#include "MIDI/Views/MidiConsoleViewProxy.h"

#include "Document/Orvella4DocSeams.h"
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

} // namespace
} // namespace ov
