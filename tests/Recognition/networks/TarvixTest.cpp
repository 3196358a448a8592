/*
 * Checks the engine from blob to answer. A test puts blobs in the global override table, calls
 * LoadNetworks() to read them, sets a page, then asks about rectangles and compares codes, boxes
 * and confidences. Blobs must be in place before the load, because a loaded network is not read
 * again. The overrides, the data folder and the message handler are process-wide state, so the
 * tests put back what they change, mostly through scoped objects. Constant-answer blobs make an
 * expected code certain, and seeded random pages and blobs make runs repeatable.
 */
#include "Recognition/networks/Tarvix.h"

#include "Recognition/networks/DataFolder.h"
#include "Recognition/networks/NetworkBlobs.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/TestBlobs.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace ov::tarvix {
namespace {

using test::ScopedNetworkBlobs;

// The ERROR lines of the network library while it lives.
class NetworkErrors {
public:
    // qInstallMessageHandler() returns the handler it replaces, which is kept for the destructor
    // to put back. The list is cleared here because it is static and would still hold the lines of
    // an earlier recorder.
    NetworkErrors() : m_previous(qInstallMessageHandler(Record)) { s_lines.clear(); }
    ~NetworkErrors() { qInstallMessageHandler(m_previous); }
    const QStringList& Lines() const { return s_lines; }

private:
    // Qt takes a plain function pointer as handler, so this has to be a static member and can
    // reach only static storage. Two recorders alive at the same time would therefore share one
    // list.
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Other messages are dropped, not passed on to the previous handler, so they do not appear
        // in the test output while a recorder lives.
        if (type == QtCriticalMsg && QString(context.category) == "ov.recognition.networks")
            s_lines.append(text);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// The same seed gives the same page, since the sequence of mt19937 is fixed by the standard. The
// page is 200 wide and 150 high with one channel.
std::shared_ptr<Image> RandomPage(unsigned seed)
{
    std::mt19937 generator(seed);
    auto page = std::make_shared<Image>(200, 150, 1, 1);
    for (unsigned char* p = page->begin(); p != page->end(); ++p)
        *p = static_cast<unsigned char>(generator() % 256);
    return page;
}

// The all-zero answer stands for "nothing was asked", which differs from the reject code 171 that
// a loaded network can give.
bool IsZero(const SymbolData& data)
{
    return data.x == 0 && data.y == 0 && data.width == 0 && data.height == 0 && data.code == 0 &&
           data.confidence == 0.0f;
}

// Each network with the operation that asks it.
const struct {
    NetworkId id;
    // Returns by value so that all entries share one signature. RecognizeCharacter() and
    // RecognizeMusicalSymbol() return pointers, which their lambdas dereference. NetworkId::Digits
    // has no entry here, so tests that loop over this table do not cover it.
    std::function<SymbolData(Tarvix&, const Rect&)> recognize;
} kOperations[] = {
    {NetworkId::All, [](Tarvix& e, const Rect& r) { return *e.RecognizeCharacter(r); }},
    {NetworkId::Dot, [](Tarvix& e, const Rect& r) { return e.RecognizeDot(r); }},
    {NetworkId::Flag, [](Tarvix& e, const Rect& r) { return e.RecognizeFlag(r); }},
    {NetworkId::MusicalSymbols, [](Tarvix& e, const Rect& r) { return *e.RecognizeMusicalSymbol(r); }},
    {NetworkId::Noteheads, [](Tarvix& e, const Rect& r) { return e.RecognizeNotehead(r); }},
    {NetworkId::TimeSignNumbers, [](Tarvix& e, const Rect& r) { return e.RecognizeTimeSignNumber(r); }},
    {NetworkId::Trill, [](Tarvix& e, const Rect& r) { return e.RecognizeTrill(r); }},
    {NetworkId::Rests, [](Tarvix& e, const Rect& r) { return e.RecognizeRest(r); }},
    {NetworkId::SemicircleTimeSign, [](Tarvix& e, const Rect& r) { return e.RecognizeSemicircleTimeSign(r); }},
    {NetworkId::ShortTie, [](Tarvix& e, const Rect& r) { return e.RecognizeShortTie(r); }},
    {NetworkId::SimileMark, [](Tarvix& e, const Rect& r) { return e.RecognizeSimileMark(r); }},
    {NetworkId::SingleDigits, [](Tarvix& e, const Rect& r) { return e.RecognizeSingleDigit(r); }},
    {NetworkId::SolidNoteheads, [](Tarvix& e, const Rect& r) { return e.RecognizeSolidNotehead(r); }},
    {NetworkId::StemMiddles, [](Tarvix& e, const Rect& r) { return e.RecognizeStemMiddle(r); }},
    {NetworkId::StemNotesLines, [](Tarvix& e, const Rect& r) { return e.RecognizeStemNoteOnLine(r); }},
    {NetworkId::StemNotesSpaces, [](Tarvix& e, const Rect& r) { return e.RecognizeStemNoteOnSpace(r); }},
    {NetworkId::Pedals, [](Tarvix& e, const Rect& r) { return e.RecognizePedal(r); }},
    {NetworkId::WholeNotesOnLine, [](Tarvix& e, const Rect& r) { return e.RecognizeWholeNoteOnLine(r); }},
    {NetworkId::WholeNotesOnSpace, [](Tarvix& e, const Rect& r) { return e.RecognizeWholeNoteOnSpace(r); }},
    {NetworkId::WholeNotes, [](Tarvix& e, const Rect& r) { return e.RecognizeWholeNote(r); }},
};

TEST(TarvixTest, NetworksHaveTheirCountsNamesAndCodes)
{
    const struct {
        NetworkId id;
        const char* name;
        int outputs;
        // The codes are kept in output order, so first is the code of output 0 and last that of
        // the highest output. They need not ascend: the time signature numbers start at 173 and
        // end at 171.
        int first;
        int last;
    } table[] = {
        {NetworkId::All, "all", 93, 34, 95},
        {NetworkId::MusicalSymbols, "musicalSymbolsNet", 70, 96, 166},
        {NetworkId::Digits, "digitRecognitionNet", 10, 17, 26},
        {NetworkId::TimeSignNumbers, "timeSignNumbersNet", 10, 173, 171},
        {NetworkId::Rests, "restsNet", 11, 114, 171},
        {NetworkId::Trill, "TrillNet", 2, 201, 171},
        {NetworkId::WholeNotesOnLine, "wholeNotesOnLinesNet", 2, 97, 171},
    };
    ASSERT_EQ(GetNetworkInfos().size(), static_cast<std::size_t>(kNetworkCount));
    for (const auto& row : table) {
        const NetworkInfo& info = GetNetworkInfo(row.id);
        EXPECT_EQ(info.name, row.name);
        // Asserted rather than expected, because front() and back() below are undefined on an
        // empty list.
        ASSERT_EQ(static_cast<int>(info.codes.size()), row.outputs) << row.name;
        EXPECT_EQ(info.codes.front(), row.first) << row.name;
        EXPECT_EQ(info.codes.back(), row.last) << row.name;
    }
    const std::vector<int>& all = GetNetworkInfo(NetworkId::All).codes;
    EXPECT_EQ(std::count(all.begin(), all.end(), 8), 0); // no apostrophe
    const std::vector<int>& symbols = GetNetworkInfo(NetworkId::MusicalSymbols).codes;
    // From 96 to 166 there are 71 values; with 113 left out, 70 remain, which matches the output
    // count in the table.
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), 113), 0);
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), kRejectCode), 0);
    // Compares addresses, not contents: the lookup by id must return the very entry of the list.
    // Two entries with the same id would fail here, as would a lookup that returned a copy.
    for (const NetworkInfo& info : GetNetworkInfos())
        EXPECT_EQ(&GetNetworkInfo(info.id), &info);
}

// LoadNetworks() is left out on purpose. A page is set, so the zeros can only come from the
// networks not being loaded.
TEST(TarvixTest, UnloadedNetworksAnswerAllZero)
{
    Tarvix engine;
    engine.SetImage(RandomPage(1));
    for (const auto& operation : kOperations)
        EXPECT_TRUE(IsZero(operation.recognize(engine, {10, 10, 20, 20})));
    // Asked once more for the pointer itself: callers get an object to read even when no network
    // could answer.
    const std::shared_ptr<SymbolData> character = engine.RecognizeCharacter({10, 10, 20, 20});
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(IsZero(*character));
    std::vector<std::shared_ptr<ComplexSymbolData>> text;
    engine.RecognizeText({0, 0, 100, 50}, text, 4);
    EXPECT_TRUE(text.empty());
}

TEST(TarvixTest, EveryOperationAsksItsOwnNetwork)
{
    // Declared before the engine and so destroyed after it; the networks' own blobs are restored
    // once the engine is gone.
    ScopedNetworkBlobs blobs;
    test::SetConstantAnswers();
    Tarvix engine;
    engine.SetImage(RandomPage(2));
    engine.LoadNetworks();
    for (const auto& operation : kOperations) {
        const NetworkInfo& info = GetNetworkInfo(operation.id);
        SCOPED_TRACE(info.className);
        EXPECT_TRUE(engine.Network(operation.id).IsLoaded());
        // The four numbers differ from each other, so swapped coordinates or sizes in the result
        // would show.
        const SymbolData result = operation.recognize(engine, {30, 40, 12, 25});
        EXPECT_EQ(result.code, info.codes.back());
        EXPECT_EQ(result.x, 30);
        EXPECT_EQ(result.y, 40);
        EXPECT_EQ(result.width, 12);
        EXPECT_EQ(result.height, 25);
        EXPECT_GT(result.confidence, 0.0f);
    }
    // Digits is missing from kOperations, so its loading is checked separately.
    EXPECT_TRUE(engine.Network(NetworkId::Digits).IsLoaded());
}

TEST(TarvixTest, DotAnswersDotOrNothingAndMusicalSymbolsNeverNothing)
{
    ScopedNetworkBlobs blobs;
    // The dot network has just these two answers. Each code needs a new engine, since one that has
    // loaded its network would keep the earlier answer.
    for (int code : {15, 171}) {
        test::SetConstantAnswer(NetworkId::Dot, code);
        Tarvix engine;
        engine.SetImage(RandomPage(3));
        engine.LoadNetworks();
        EXPECT_EQ(engine.RecognizeDot({5, 5, 8, 8}).code, code);
    }
    // Replaces the constant blob left by the loop. The counts 2 and 70 must equal the networks'
    // numbers of class codes, or the blobs would not load.
    SetNetworkBlob(GetNetworkInfo(NetworkId::Dot).name, test::RandomBlob(2, 40));
    SetNetworkBlob(GetNetworkInfo(NetworkId::MusicalSymbols).name, test::RandomBlob(70, 41));
    Tarvix engine;
    engine.SetImage(RandomPage(4));
    engine.LoadNetworks();
    const std::vector<int>& codes = GetNetworkInfo(NetworkId::MusicalSymbols).codes;
    // Gives 20 rectangles, x from 0 to 171, all inside the page. The last is at (171, 85), 7 + 21
    // = 28 wide and 40 - 11 = 29 high, so its right edge is at 199. The sizes lie on both sides of
    // the 29 x 29 network input.
    for (int x = 0; x < 180; x += 9) {
        const int code = engine.RecognizeMusicalSymbol({x, x / 2, 7 + x % 30, 40 - x % 20})->code;
        EXPECT_NE(code, kRejectCode);
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
        const int dot = engine.RecognizeDot({x, x / 2, 7 + x % 30, 40 - x % 20}).code;
        EXPECT_TRUE(dot == 15 || dot == 171) << dot;
    }
}

TEST(TarvixTest, NoImageOrAnEmptyRectangleAnswersAllZero)
{
    ScopedNetworkBlobs blobs;
    // With a network that answers 15 to everything, a zero result proves that it was not asked.
    test::SetConstantAnswer(NetworkId::Dot, 15);
    Tarvix engine;
    engine.LoadNetworks();
    EXPECT_TRUE(IsZero(engine.RecognizeDot({1, 1, 10, 10})));
    engine.SetImage(RandomPage(5));
    for (const Rect& rect : {Rect{1, 1, 0, 10}, Rect{1, 1, 10, 0}, Rect{1, 1, -5, 10}})
        EXPECT_TRUE(IsZero(engine.RecognizeDot(rect)));
    // The smallest rectangle that is not empty still reaches the network.
    EXPECT_EQ(engine.RecognizeDot({1, 1, 1, 1}).code, 15);
}

// The weak pointer watches the first page without owning it. After the move the engine holds the
// last reference, so the page must die as soon as a second one is set. The final count of 2 is the
// local pointer plus the engine's.
TEST(TarvixTest, SetImageReleasesTheImageBefore)
{
    Tarvix engine;
    std::shared_ptr<Image> first = RandomPage(6);
    const std::weak_ptr<Image> watch = first;
    engine.SetImage(std::move(first));
    EXPECT_FALSE(watch.expired());
    std::shared_ptr<Image> second = RandomPage(7);
    engine.SetImage(second);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(second.use_count(), 2);
}

TEST(TarvixTest, AMalformedBlobLeavesOnlyItsNetworkUnloaded)
{
    ScopedNetworkBlobs blobs;
    test::SetConstantAnswers();
    std::vector<float> lying = test::RandomBlob(6, 1);
    // Index 8 is the value just before the first layer's weights, which start at 9. The length and
    // the output count stay right, so only the marker check can refuse this blob.
    lying[8] = 1.0f; // the first marker
    SetNetworkBlob(GetNetworkInfo(NetworkId::Flag).name, lying);
    NetworkErrors errors;
    Tarvix engine;
    engine.LoadNetworks();
    for (const NetworkInfo& info : GetNetworkInfos())
        EXPECT_EQ(engine.Network(info.id).IsLoaded(), info.id != NetworkId::Flag) << info.className;
    // Asserted because the next line reads the first entry. One line also means that the other
    // networks loaded without complaint.
    ASSERT_EQ(errors.Lines().size(), 1);
    EXPECT_TRUE(errors.Lines()[0].contains("FlagNet")) << errors.Lines()[0].toStdString();
}

TEST(TarvixTest, LoadingTwiceLoadsNothingMore)
{
    ScopedNetworkBlobs blobs;
    test::SetConstantAnswer(NetworkId::Dot, 15);
    Tarvix engine;
    engine.SetImage(RandomPage(8));
    engine.LoadNetworks();
    ASSERT_TRUE(engine.Network(NetworkId::Dot).IsLoaded());
    // A loaded network is not read again: neither the new answer nor the
    // malformed blob reach it.
    test::SetConstantAnswer(NetworkId::Dot, 171);
    NetworkErrors errors;
    SetNetworkBlob(GetNetworkInfo(NetworkId::Dot).name, {1.0f, 2.0f});
    engine.LoadNetworks();
    // Reading the two-value blob would have logged an error, and code 15 below shows that the
    // first load is still in use.
    EXPECT_TRUE(errors.Lines().isEmpty());
    EXPECT_EQ(engine.RecognizeDot({5, 5, 8, 8}).code, 15);
}

// One engine is kept through all the folder changes, which shows that a network builds its name
// when asked and does not store it at construction.
TEST(TarvixTest, NamesFollowTheDataFolder)
{
    const std::string previous = GetDataFolder();
    Tarvix engine;
    SetDataFolder("");
    EXPECT_EQ(GetDataFolder(), "/");
    for (const NetworkInfo& info : GetNetworkInfos())
        EXPECT_EQ(engine.Network(info.id).GetName(), "/" + info.name);
    SetDataFolder("/opt/orvella/tarvix");
    EXPECT_EQ(engine.Network(NetworkId::Trill).GetName(), "/opt/orvella/tarvix/TrillNet");
    // The getter returns the folder with a slash at its end, so the slash is cut off before the
    // value is set again. A previous "/" becomes "", which reads back as "/".
    SetDataFolder(previous.empty() ? previous : previous.substr(0, previous.size() - 1));
}

TEST(TarvixTest, StartUpCheckNamesEachMissingOrMalformedNetwork)
{
    ScopedNetworkBlobs blobs;
    test::SetConstantAnswers();
    {
        NetworkErrors errors;
        // The return value counts the networks whose blobs are usable, and a full count logs
        // nothing.
        EXPECT_EQ(CheckNetworkBlobs(), kNetworkCount);
        EXPECT_TRUE(errors.Lines().isEmpty());
    }
    std::vector<float> lying = test::RandomBlob(3, 2);
    // The value three places before the last layer's weights holds the number of outputs. With 4
    // there, the blob contradicts both its own length and the class.
    lying[test::kFourthWeightsAt - 3] = 4.0f; // outputs: not the class's 3
    SetNetworkBlob(GetNetworkInfo(NetworkId::Pedals).name, lying);
    // An empty blob counts as a missing network.
    SetNetworkBlob(GetNetworkInfo(NetworkId::Trill).name, {});
    NetworkErrors errors;
    EXPECT_EQ(CheckNetworkBlobs(), kNetworkCount - 2);
    ASSERT_EQ(errors.Lines().size(), 2);
    // Either order of the two lines is accepted, so the order in which the check visits the
    // networks may change.
    EXPECT_TRUE(errors.Lines()[0].contains("PedalsNet") || errors.Lines()[1].contains("PedalsNet"));
    EXPECT_TRUE(errors.Lines()[0].contains("TrillNet") || errors.Lines()[1].contains("TrillNet"));
}

TEST(TarvixTest, BlobsAreReadFromTheResourcesAsLittleEndianFloats)
{
    const NetworkBlob three = GetNetworkBlob("threeValues");
    ASSERT_TRUE(three.Present());
    EXPECT_TRUE(three.fault.empty());
    // Exact comparison is right here, since 1, -2.5 and 0 have exact float representations.
    EXPECT_EQ(*three.values, (std::vector<float>{1.0f, -2.5f, 0.0f}));
    // Ten bytes hold two whole floats and two bytes over. Such a resource is present but faulty,
    // with a null value pointer, which sets it apart from a name that does not exist.
    const NetworkBlob bytes = GetNetworkBlob("tenBytes");
    EXPECT_TRUE(bytes.Present());
    EXPECT_EQ(bytes.values, nullptr);
    EXPECT_FALSE(bytes.fault.empty());
    EXPECT_FALSE(GetNetworkBlob("noSuchNetwork").Present());
    // A blob set by hand wins until it is reset.
    SetNetworkBlob("threeValues", {4.0f});
    EXPECT_EQ(GetNetworkBlob("threeValues").Size(), 1u);
    // Reset by hand, because ScopedNetworkBlobs resets only the names listed in GetNetworkInfos()
    // and this is none of them.
    ResetNetworkBlob("threeValues");
    EXPECT_EQ(GetNetworkBlob("threeValues").Size(), 3u);
}

} // namespace
} // namespace ov::tarvix
