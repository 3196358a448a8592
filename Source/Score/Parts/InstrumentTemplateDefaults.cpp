/*
 * Fills a template list from a fixed table of built-in instruments, with English or German texts
 * by the interface language. The list is replaced first, then each table entry becomes a zeroed
 * row with its texts cut to the fields, and the list numbers the rows as they are appended. The
 * name sets are stored last. The text form comes from filling a temporary list in the same way and
 * letting it format itself.
 */
#include "Score/Parts/InstrumentTemplateDefaults.h"

#include "Mac/MacMFC/App/StartupData.h"
#include "Score/Parts/InstrumentTemplateList.h"

#include <cstring>

namespace ov {

namespace {

constexpr int kGeneralMidiNameSet = 0;
// The instrument-name lookup has no strings for set 7, so a drum note under it gets the numbered
// fallback: note 35 shows as " - 36 - ".
constexpr int kNoDrumsNameSet = 7;
// The user interface's language code while it speaks German.
constexpr char kGermanLanguageCode[] = "ger";

// The table fills these members by position, so a new member order needs the same change in every
// row; swapping program and transposition would still compile. Each row gives both languages,
// which is why the choice between them needs no fallback.
struct SDefaultTemplate {
    const char* name;
    const char* abbreviation;
    const char* germanName;
    const char* germanAbbreviation;
    // Counted from 0, like the index of GetGmProgramNames: 40 is the violin.
    short program;
    // For example, the tenor saxophone's -14 makes a written 60 sound as 46.
    short transposition; // semitones added to the written pitch for playback
    // The table writes the colours in decimal: 255 is 0x0000FF, pure red, and 16711680 is
    // 0xFF0000, pure blue.
    COLORREF color; // 0x00BBGGRR
};

// Row by row: the English name and abbreviation, the German ones, program,
// transposition, colour.
constexpr SDefaultTemplate kDefaultTemplates[] = {
    { "PianoR", "PiaR", "PianoR", "PnoR", 0, 0, 0 },
    { "PianoL", "PiaL", "PianoL", "PnoL", 0, 0, 0 },
    { "Electric Piano", "ElPiano", "Electric Piano", "ElPiano", 4, 0, 4210752 },
    { "Harpsichord", "Harpsi", "Cembalo", "Cemb", 6, 0, 6250335 },
    { "OrganR", "OrgR", "OrgelR", "OrgR", 19, 0, 8421504 },
    { "OrganL", "OrgL", "OrgelL", "OrgL", 19, 0, 8421504 },
    { "Pedal", "Ped", "Pedal", "Ped", 19, 0, 8421504 },
    { "Accordian", "Acdn", "Akkordeon", "Akdn", 21, 0, 11184810 },
    { "Bandanion", "Bndn", "Bandonion", "Bndn", 23, 0, 11184810 },
    { "Nylon Guitar", "GuitNyl", "Nylon-Gitarre", "GitNyl", 24, -12, 6291456 },
    { "Jazz Guitar", "GuitJaz", "Jazz-Gitarre", "GitJazz", 26, -12, 8388608 },
    { "Rock Guitar", "GuitRck", "Rock-Gitarre", "GitRck", 30, -12, 10485760 },
    { "Acoustic Bass", "BassAc", "Akustischer Bass", "BassAk", 32, 0, 12582912 },
    { "Fingered Bass", "BassFng", "Gezupfter Bass", "BassGez", 33, 0, 14680064 },
    { "Fretless Bass", "BassFtl", "Fretless-Bass", "BassFtl", 33, 0, 16711680 },
    { "Banjo", "Bnjo", "Banjo", "Bnjo", 105, -12, 16728128 },
    { "Sop Sax (Bb)", "SopSax", "Sopran-Sax (B)", "SopSax", 64, -2, 96 },
    { "Alto Sax (Eb)", "AltSax", "Alt-Sax (Es)", "AltSax", 65, -9, 128 },
    { "Tenor Sax (Bb)", "TenSax", "Tenor-Sax (B)", "TenSax", 66, -14, 160 },
    { "Bari Sax (Eb)", "BariSax", "Bariton-Sax (Es)", "BariSax", 67, -21, 192 },
    { "Bass Sax (Bb)", "BsSax", "Bass-Sax (B)", "BsSax", 67, -14, 224 },
    { "Flute", "Flu", "Flöte", "Fl", 73, 0, 24576 },
    { "Alto Flute (G)", "AltFlu", "Alt-Flöte (G)", "AltFl", 73, -5, 32768 },
    { "Piccolo", "Piclo", "Piccolo", "Picc", 72, 0, 38144 },
    { "Oboe", "Obo", "Oboe", "Ob", 68, 0, 43520 },
    { "English Horn (F)", "EngHrn", "Englischhorn (F)", "EngHrn", 69, -7, 48896 },
    { "Sop. Clarinet (Eb)", "SopCla", "Sop.-Klarinette (Es)", "SopKl", 71, 15, 54528 },
    { "Clarinet (A)", "ClaA", "Klarinette (A)", "KlA", 71, -3, 57344 },
    { "Clarinet (Bb)", "Cla", "Klarinette (B)", "Kl", 71, -2, 59904 },
    { "Alto Clarinet (Eb)", "AltCla", "Alt-Klarinette (Es)", "AltKl", 71, 3, 65280 },
    { "Bass Clarinet (Bb)", "BsCla", "Bass-Klarinette (B)", "BsKl", 71, -14, 2883371 },
    { "Bassoon", "Bassn", "Fagott", "Fag", 70, -12, 5635925 },
    { "Contrabassoon", "CntBsn", "Kontrofagott", "KFag", 70, -24, 8454016 },
    { "Horn (G)", "Hrn", "Horn (G)", "HrnG", 60, -5, 96 },
    { "Horn (F)", "HrnF", "Horn (F)", "HrnF", 60, -7, 96 },
    { "Horn (A)", "HrnA", "Horn (A)", "HrnA", 60, -3, 96 },
    { "Trumpet (Eb)", "TrpEfl", "Trompete (Es)", "TrpEs", 56, 3, 128 },
    { "Trumpet in D", "TrpD", "Trompete (D)", "TrpD", 56, 2, 160 },
    { "Trumpet C", "TrpC", "Trompete (C)", "TrpC", 56, 0, 192 },
    { "Trumpet (Bb)", "TrpBfl", "Trompete (B)", "TrpB", 56, -2, 224 },
    { "Trumpet (A)", "TrpA", "Trompete (A)", "TrpA", 56, -3, 233 },
    { "Bass Trumpet (Bb)", "BsTrp", "Bass-Trompete (B)", "BsTrp", 56, -14, 255 },
    { "Trombone", "Trbn", "Posaune", "Pos", 57, 0, 2105599 },
    { "Contrabass Trombone", "CntTrbn", "Bass-Posaune", "BsPos", 57, -12, 4210943 },
    { "Flugelhorn (Bb)", "Flug", "Flügelhorn (B)", "Flüg", 58, -2, 5592575 },
    { "Alto Horn (Eb)", "AltHrn", "Alt-Horn (Es)", "AltHrn", 58, -9, 6974207 },
    { "Baritone Horn C", "BarHrn", "Bariton-Horn", "BarHrn", 58, -12, 8421631 },
    { "Bass Tuba", "BsTub", "Bass-Tuba", "Tuba", 58, -12, 9803263 },
    { "Cntra Bass Tuba", "CntTub", "Kontrabass-Tuba", "KbsTuba", 58, -24, 11184895 },
    { "Violin I", "Vio1", "Violine I", "Vln1", 40, 0, 6291456 },
    { "Violin II", "Vio2", "Violine II", "Vln2", 40, 0, 8388608 },
    { "Viola", "Vla", "Viola", "Vla", 41, 0, 10485760 },
    { "Cello", "Cel", "Cello", "Vcl", 42, 0, 12582912 },
    { "Contrabass", "CntBass", "Kontrabass", "KntBass", 43, 0, 14680064 },
    { "String Bass", "StBass", "Streichbass", "StBass", 43, -12, 16711680 },
    { "Harp", "Hrp", "Harfe", "Hrfe", 46, 0, 16728128 },
    { "Timpani", "Tim", "Pauke", "Pk", 47, 0, 16512 },
    { "Marimbas", "Mrmb", "Marimbas", "Mrmb", 12, 0, 24768 },
    { "Xylophone", "Xylo", "Xylophon", "Xyl", 13, 0, 33023 },
    { "Triangle", "Tri", "Triangel", "Tri", 121, 0, 4235519 },
    { "Soprano", "Sop", "Sopran", "S", 53, 0, 6291552 },
    { "Alto", "Alt", "Alt", "A", 52, 0, 8388736 },
    { "Tenor", "Ten", "Tenor", "T", 53, 0, 10485920 },
    { "Bass", "Bass", "Bass", "B", 52, 0, 12583104 },
    { "Mezzo-Soprano", "MezSop", "Mezzo-Sopran", "MezSop", 53, -12, 14680288 },
    { "Countertenor", "CtrTen", "Countertenor", "CtrTen", 52, 0, 16711935 },
    { "Womens Voices", "Wmn", "Frauenstimmen", "Frau", 53, 0, 0 },
    { "Mens Voices", "Men", "Männerstimmen", "Män", 52, 0, 0 },
    { "Drum", "Drum", "Drum", "Drum", 118, 0, 0 },
};

// The text cut to the field, the field's last byte always the terminator.
void CopyTemplateField(char* field, std::size_t size, const char* text)
{
    // strncpy adds no terminator when it cuts a text, so the last byte is zeroed here and then
    // left out of the copy. The size counts bytes, not characters, and must be at least 1, or size
    // - 1 would wrap round.
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

} // namespace

void LoadDefaultInstrumentTemplates(CInstrumentTemplateList& list)
{
    // Assigning a fresh list drops the caller's rows, count and name sets together, so the
    // numbering below starts at 0 whatever the list held before.
    list = CInstrumentTemplateList();
    // Every language code other than "ger" gets the English texts. The choice is made once per
    // call, so one list never mixes languages, and a list filled earlier keeps its texts when the
    // interface language changes.
    const bool german = AfxLanguageCode() == kGermanLanguageCode;
    for (const SDefaultTemplate& entry : kDefaultTemplates) {
        // The zeroed row leaves the drum flag at 0, which makes each built-in row a melodic
        // template. Its number needs no value here because AppendTemplate sets it.
        TInstrumentTemplate row{};
        CopyTemplateField(row.name, sizeof(row.name), german ? entry.germanName : entry.name);
        CopyTemplateField(row.abbreviation, sizeof(row.abbreviation), german ? entry.germanAbbreviation : entry.abbreviation);
        row.program = entry.program;
        row.transposition = entry.transposition;
        row.color = entry.color;
        // The answer is not looked at, so the table must not grow beyond kMaxTemplates:
        // AppendTemplate drops any row past that with -1.
        list.AppendTemplate(row);
    }
    // This has to come after the reset at the top, which would discard the two sets again.
    list.SetNameSets(kGeneralMidiNameSet, kNoDrumsNameSet);
}

// Works on a list of its own, so no score's templates are touched. The language is the one in
// force at the time of the call.
QByteArray GetDefaultInstrumentTemplatesText()
{
    CInstrumentTemplateList list;
    LoadDefaultInstrumentTemplates(list);
    return list.FormatText();
}

} // namespace ov
