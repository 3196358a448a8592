/*
 * Answers questions about rectangles of one page image by passing each to the network that knows
 * the symbol. The single-symbol operations all go through Recognize, which looks the network up by
 * its id and gives a zero result when it cannot ask. Text takes another path: a scanner cuts the
 * rectangle into objects and a recogniser reads them with AllNet. SetImage and LoadNetworks must
 * both have run before an answer can be other than empty, but their order does not matter.
 */
#include "Recognition/networks/Tarvix.h"

#include "Recognition/networks/TarvixExceptions.h"
#include "Recognition/networks/TarvixLogging.h"
#include "Recognition/networks/TextSymbolRecognizer.h"
#include "Recognition/networks/VerScanner.h"

namespace ov::tarvix {

namespace {

// The order LoadNetworks loads in.
constexpr NetworkId kLoadOrder[kNetworkCount] = {
    NetworkId::All,           NetworkId::MusicalSymbols,   NetworkId::Noteheads,        NetworkId::Dot,
    NetworkId::Digits,        NetworkId::TimeSignNumbers,  NetworkId::Flag,             NetworkId::Trill,
    NetworkId::Rests,         NetworkId::ShortTie,         NetworkId::SimileMark,       NetworkId::SingleDigits,
    NetworkId::SolidNoteheads, NetworkId::StemMiddles,     NetworkId::StemNotesLines,   NetworkId::StemNotesSpaces,
    NetworkId::Pedals,        NetworkId::SemicircleTimeSign, NetworkId::WholeNotesOnLine, NetworkId::WholeNotesOnSpace,
    NetworkId::WholeNotes,
};

} // namespace

// The pointers must stand in NetworkId order, because the id is used as the index: Rests has the
// value 8, so m_restsNet is the ninth entry. They point into this object itself, which a copied
// engine would get wrong.
Tarvix::Tarvix()
    : m_networks{&m_allNet,          &m_dotNet,           &m_flagNet,           &m_musicalSymbolsNet,
                 &m_noteheadsNet,    &m_netDigits,        &m_timeSignNumbersNet, &m_trillNet,
                 &m_restsNet,        &m_semicircleTimeSignNet, &m_shortTieNet,  &m_simileMarkNet,
                 &m_singleDigitsNet, &m_solidNoteheadsNet, &m_stemMiddlesNet,   &m_stemNotesLinesNet,
                 &m_stemNotesSpacesNet, &m_pedalsNet,     &m_wholeNotesOnLineNet, &m_wholeNotesOnSpaceNet,
                 &m_wholeNotesNet}
{
}

Tarvix::~Tarvix() = default;

void Tarvix::SetImage(std::shared_ptr<Image> image)
{
    // Clearing first keeps the list at one entry at most, so front() here and back() in GetImage
    // mean the same image.
    m_images.clear();
    // A null image is stored as well; the recognise operations then treat it like no image.
    m_images.push_back(std::move(image));
}

void Tarvix::LoadNetworks()
{
    for (NetworkId id : kLoadOrder) {
        TarvixNet& network = *m_networks[static_cast<std::size_t>(id)];
        // A loaded network keeps its values, so a blob replaced afterwards does not reach it
        // through this call.
        if (network.IsLoaded())
            continue;
        // The try stands inside the loop so that one malformed blob does not stop the networks
        // after it. A missing blob only makes Load answer false, which is not logged here.
        try {
            network.Load();
        } catch (const FileReadException& error) {
            qCCritical(lcTarvix).noquote() << "network" << network.Info().className
                                           << "not loaded, its blob is malformed:" << error.what();
        }
    }
}

// The common path of the single-symbol operations.
SymbolData Tarvix::Recognize(NetworkId id, const Rect& rect)
{
    SymbolData result;
    TarvixNet& network = *m_networks[static_cast<std::size_t>(id)];
    // The rectangle in an early answer is zero too, so a caller that needs it must keep its own
    // copy. Only the size is tested here; the position goes to Classify as given.
    if (!network.IsLoaded() || m_images.empty() || !m_images.front() || rect.width < 1 || rect.height < 1)
        return result;
    network.Classify(*m_images.front(), rect, result);
    return result;
}

SymbolData Tarvix::RecognizeDot(const Rect& rect)
{
    return Recognize(NetworkId::Dot, rect);
}

SymbolData Tarvix::RecognizeFlag(const Rect& rect)
{
    return Recognize(NetworkId::Flag, rect);
}

SymbolData Tarvix::RecognizeNotehead(const Rect& rect)
{
    return Recognize(NetworkId::Noteheads, rect);
}

SymbolData Tarvix::RecognizePedal(const Rect& rect)
{
    return Recognize(NetworkId::Pedals, rect);
}

SymbolData Tarvix::RecognizeRest(const Rect& rect)
{
    return Recognize(NetworkId::Rests, rect);
}

SymbolData Tarvix::RecognizeSemicircleTimeSign(const Rect& rect)
{
    return Recognize(NetworkId::SemicircleTimeSign, rect);
}

SymbolData Tarvix::RecognizeShortTie(const Rect& rect)
{
    return Recognize(NetworkId::ShortTie, rect);
}

SymbolData Tarvix::RecognizeSimileMark(const Rect& rect)
{
    return Recognize(NetworkId::SimileMark, rect);
}

// Codes follow character code - 31, so 18 means the character 49, the digit 1.
SymbolData Tarvix::RecognizeSingleDigit(const Rect& rect)
{
    return Recognize(NetworkId::SingleDigits, rect);
}

SymbolData Tarvix::RecognizeSolidNotehead(const Rect& rect)
{
    return Recognize(NetworkId::SolidNoteheads, rect);
}

SymbolData Tarvix::RecognizeStemMiddle(const Rect& rect)
{
    return Recognize(NetworkId::StemMiddles, rect);
}

SymbolData Tarvix::RecognizeStemNoteOnLine(const Rect& rect)
{
    return Recognize(NetworkId::StemNotesLines, rect);
}

SymbolData Tarvix::RecognizeStemNoteOnSpace(const Rect& rect)
{
    return Recognize(NetworkId::StemNotesSpaces, rect);
}

SymbolData Tarvix::RecognizeTimeSignNumber(const Rect& rect)
{
    return Recognize(NetworkId::TimeSignNumbers, rect);
}

SymbolData Tarvix::RecognizeTrill(const Rect& rect)
{
    return Recognize(NetworkId::Trill, rect);
}

SymbolData Tarvix::RecognizeWholeNote(const Rect& rect)
{
    return Recognize(NetworkId::WholeNotes, rect);
}

SymbolData Tarvix::RecognizeWholeNoteOnLine(const Rect& rect)
{
    return Recognize(NetworkId::WholeNotesOnLine, rect);
}

SymbolData Tarvix::RecognizeWholeNoteOnSpace(const Rect& rect)
{
    return Recognize(NetworkId::WholeNotesOnSpace, rect);
}

// The pointer is never null; no opinion shows as code 0 in the record.
std::shared_ptr<SymbolData> Tarvix::RecognizeMusicalSymbol(const Rect& rect)
{
    return std::make_shared<SymbolData>(Recognize(NetworkId::MusicalSymbols, rect));
}

std::shared_ptr<SymbolData> Tarvix::RecognizeCharacter(const Rect& rect)
{
    return std::make_shared<SymbolData>(Recognize(NetworkId::All, rect));
}

// Leaves results untouched when it returns early, so entries from earlier calls stay.
void Tarvix::RecognizeText(const Rect& rect, std::vector<std::shared_ptr<ComplexSymbolData>>& results,
                           int candidateCount)
{
    if (!m_allNet.IsLoaded() || m_images.empty() || !m_images.front())
        return;
    // The scanner must run before its objects are taken, since the recogniser works from those
    // objects.
    VerScanner scanner(m_images.front(), rect);
    scanner.Run();
    // The objects live until the recogniser has read them, and no longer.
    const std::vector<std::shared_ptr<VerObject>> objects = scanner.TakeObjects();
    TextSymbolRecognizer recognizer(m_images.front(), rect, m_allNet, objects, results, candidateCount);
    recognizer.Run();
}

} // namespace ov::tarvix
