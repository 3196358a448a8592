#pragma once

// The network engine of one page: it owns the 21 networks, holds the page
// image they look at and offers one recognise operation per network. The
// symbol stage of the page recogniser makes one engine per page on the
// worker thread that recognises it (SetImage, LoadNetworks, then the
// locators' questions) and destroys it when the stage ends; an engine is
// used by that thread only. Engines share only the read-only blobs and the
// data folder.
//
// Class codes shared by all networks (171 always means nothing, a reject):
//   2-95     printable characters, code = character code - 31 (full stop 15,
//            digits 17-26, capitals 34-59, small letters 66-91)
//   97       whole note
//   112-119  rests; 120-124 accidentals (sharp, flat, natural, two more)
//   125,126  the two semicircle time signatures
//   127-132, 152-156, 160-166  whole time signatures read as one symbol
//   158,159  pedal down, pedal release
//   169,170  note head, note head of the second kind
//   172-190  time-signature numbers 1-19 (number = code - 171)
//   191 stem middle; 193 measure-repeat mark; 194,195,197-200 rest shapes;
//   201 trill; 202-206 flags; 207,208 short ties
// A network that is not loaded answers the all-zero result: no opinion.

#include "Recognition/networks/Networks.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixImage.h"

#include <memory>
#include <vector>

namespace ov::tarvix {

class Tarvix {
public:
    Tarvix();
    virtual ~Tarvix();
    Tarvix(const Tarvix&) = delete;
    Tarvix& operator=(const Tarvix&) = delete;

    // Releases the images held, then keeps this one until the next call or
    // the engine's end.
    void SetImage(std::shared_ptr<Image> image);
    // The image set last; null before any.
    const Image* GetImage() const { return m_images.empty() ? nullptr : m_images.back().get(); }
    // Loads every network not loaded yet, in the library's order. A network
    // without a blob stays unloaded; a malformed blob leaves only its network
    // unloaded (logged at ERROR) and the others are loaded all the same.
    void LoadNetworks();

    // Each answers the best class of its network for the rectangle of the
    // page image, with the rectangle and a confidence; all zero when the
    // network is not loaded, no image is set or the rectangle is narrower or
    // lower than 1.
    virtual SymbolData RecognizeDot(const Rect& rect);
    virtual SymbolData RecognizeFlag(const Rect& rect);
    virtual SymbolData RecognizeNotehead(const Rect& rect);
    virtual SymbolData RecognizePedal(const Rect& rect);
    virtual SymbolData RecognizeRest(const Rect& rect);
    virtual SymbolData RecognizeSemicircleTimeSign(const Rect& rect);
    virtual SymbolData RecognizeShortTie(const Rect& rect);
    virtual SymbolData RecognizeSimileMark(const Rect& rect);
    virtual SymbolData RecognizeSingleDigit(const Rect& rect);
    virtual SymbolData RecognizeSolidNotehead(const Rect& rect);
    virtual SymbolData RecognizeStemMiddle(const Rect& rect);
    virtual SymbolData RecognizeStemNoteOnLine(const Rect& rect);
    virtual SymbolData RecognizeStemNoteOnSpace(const Rect& rect);
    virtual SymbolData RecognizeTimeSignNumber(const Rect& rect);
    virtual SymbolData RecognizeTrill(const Rect& rect);
    virtual SymbolData RecognizeWholeNote(const Rect& rect);
    virtual SymbolData RecognizeWholeNoteOnLine(const Rect& rect);
    virtual SymbolData RecognizeWholeNoteOnSpace(const Rect& rect);
    // The same as a new record, returned also when the network is not loaded
    // (the record then stays zero).
    virtual std::shared_ptr<SymbolData> RecognizeMusicalSymbol(const Rect& rect);
    virtual std::shared_ptr<SymbolData> RecognizeCharacter(const Rect& rect);
    // Appends the characters of a text rectangle, each with candidateCount
    // ranked candidates, to results; nothing when AllNet is not loaded.
    virtual void RecognizeText(const Rect& rect, std::vector<std::shared_ptr<ComplexSymbolData>>& results,
                               int candidateCount);

    const TarvixNet& Network(NetworkId id) const { return *m_networks[static_cast<std::size_t>(id)]; }

private:
    SymbolData Recognize(NetworkId id, const Rect& rect);

    std::vector<std::shared_ptr<Image>> m_images;
    AllNet m_allNet;
    DotNet m_dotNet;
    FlagNet m_flagNet;
    MusicalSymbolsNet m_musicalSymbolsNet;
    NoteheadsNet m_noteheadsNet;
    NetDigits m_netDigits;
    TimeSignNumbersNet m_timeSignNumbersNet;
    TrillNet m_trillNet;
    RestsNet m_restsNet;
    SemicircleTimeSignNet m_semicircleTimeSignNet;
    ShortTieNet m_shortTieNet;
    SimileMarkNet m_simileMarkNet;
    SingleDigitsNet m_singleDigitsNet;
    SolidNoteheadsNet m_solidNoteheadsNet;
    StemMiddlesNet m_stemMiddlesNet;
    StemNotesLinesNet m_stemNotesLinesNet;
    StemNotesSpacesNet m_stemNotesSpacesNet;
    PedalsNet m_pedalsNet;
    WholeNotesOnLineNet m_wholeNotesOnLineNet;
    WholeNotesOnSpaceNet m_wholeNotesOnSpaceNet;
    WholeNotesNet m_wholeNotesNet;
    // The members above by NetworkId.
    TarvixNet* m_networks[kNetworkCount];
};

} // namespace ov::tarvix
