/*
 * Binds each NetworkId to a type of its own, so that an engine can hold the networks as plain
 * members and still reach them through TarvixNet pointers. The classes add no state and override
 * nothing: the base constructor looks up the table entry, and loading and class codes come from
 * there. With load false an object starts without values and needs a later Load call before it can
 * answer.
 */
#pragma once

// The 21 network classes of the library. They differ only in the constants
// of their entry in the network table (TarvixNet.cpp): output count, class
// codes, name and blob.

#include "Recognition/networks/TarvixNet.h"

namespace ov::tarvix {

// Its 93 outputs are the codes 2 to 95 without 8. None of them is the reject code 171.
class AllNet final : public TarvixNet {
public:
    // With load true, a missing blob still gives an object, only unloaded, while a malformed one
    // throws and leaves no object.
    explicit AllNet(bool load = false) : TarvixNet(NetworkId::All, load) {}
};

class DotNet final : public TarvixNet {
public:
    explicit DotNet(bool load = false) : TarvixNet(NetworkId::Dot, load) {}
};

class FlagNet final : public TarvixNet {
public:
    explicit FlagNet(bool load = false) : TarvixNet(NetworkId::Flag, load) {}
};

// Has 70 outputs: 17 from the codes 96-112 and 53 from 114-166.
class MusicalSymbolsNet final : public TarvixNet {
public:
    explicit MusicalSymbolsNet(bool load = false) : TarvixNet(NetworkId::MusicalSymbols, load) {}
};

class NoteheadsNet final : public TarvixNet {
public:
    explicit NoteheadsNet(bool load = false) : TarvixNet(NetworkId::Noteheads, load) {}
};

// Ten outputs, the codes 17-26 for the digits 0-9, with no reject among them.
class NetDigits final : public TarvixNet {
public:
    explicit NetDigits(bool load = false) : TarvixNet(NetworkId::Digits, load) {}
};

// Knows the numbers 2-9 and 12 only: code 183 stands for 183 - 171 = 12.
class TimeSignNumbersNet final : public TarvixNet {
public:
    explicit TimeSignNumbersNet(bool load = false) : TarvixNet(NetworkId::TimeSignNumbers, load) {}
};

class TrillNet final : public TarvixNet {
public:
    explicit TrillNet(bool load = false) : TarvixNet(NetworkId::Trill, load) {}
};

class RestsNet final : public TarvixNet {
public:
    explicit RestsNet(bool load = false) : TarvixNet(NetworkId::Rests, load) {}
};

class SemicircleTimeSignNet final : public TarvixNet {
public:
    explicit SemicircleTimeSignNet(bool load = false) : TarvixNet(NetworkId::SemicircleTimeSign, load) {}
};

class ShortTieNet final : public TarvixNet {
public:
    explicit ShortTieNet(bool load = false) : TarvixNet(NetworkId::ShortTie, load) {}
};

class SimileMarkNet final : public TarvixNet {
public:
    explicit SimileMarkNet(bool load = false) : TarvixNet(NetworkId::SimileMark, load) {}
};

// Covers the digits 1-5 (codes 18-22) and, unlike NetDigits, has a reject output.
class SingleDigitsNet final : public TarvixNet {
public:
    explicit SingleDigitsNet(bool load = false) : TarvixNet(NetworkId::SingleDigits, load) {}
};

// Has the same three codes as NoteheadsNet; the two differ in their blob.
class SolidNoteheadsNet final : public TarvixNet {
public:
    explicit SolidNoteheadsNet(bool load = false) : TarvixNet(NetworkId::SolidNoteheads, load) {}
};

class StemMiddlesNet final : public TarvixNet {
public:
    explicit StemMiddlesNet(bool load = false) : TarvixNet(NetworkId::StemMiddles, load) {}
};

class StemNotesLinesNet final : public TarvixNet {
public:
    explicit StemNotesLinesNet(bool load = false) : TarvixNet(NetworkId::StemNotesLines, load) {}
};

class StemNotesSpacesNet final : public TarvixNet {
public:
    explicit StemNotesSpacesNet(bool load = false) : TarvixNet(NetworkId::StemNotesSpaces, load) {}
};

class PedalsNet final : public TarvixNet {
public:
    explicit PedalsNet(bool load = false) : TarvixNet(NetworkId::Pedals, load) {}
};

class WholeNotesOnLineNet final : public TarvixNet {
public:
    explicit WholeNotesOnLineNet(bool load = false) : TarvixNet(NetworkId::WholeNotesOnLine, load) {}
};

// Shares the codes 97 and 171 with the other two whole-note classes, so a result alone does not
// tell which of them answered.
class WholeNotesOnSpaceNet final : public TarvixNet {
public:
    explicit WholeNotesOnSpaceNet(bool load = false) : TarvixNet(NetworkId::WholeNotesOnSpace, load) {}
};

class WholeNotesNet final : public TarvixNet {
public:
    explicit WholeNotesNet(bool load = false) : TarvixNet(NetworkId::WholeNotes, load) {}
};

} // namespace ov::tarvix
