// The constant rows of the command-icon map: the main table in list order
// (an id with two rows lists its tool-bar or task-bar row first, variant 0)
// and the large-button table of the palette tools. Each comment names the
// icon: its command or button, and the family of its files under
// ":/icons/" (three files "_color", "_white" and "_grey"; PNG where noted).

#include "Resources/CommandIconMapData.h"

#include <iterator>

namespace ov {

namespace {

const TCommandIconRow kRows[] = {
    {57601, FamilyRow(521, 520, 522)}, // Open: toolbars/input_output/Open
    {57603, FamilyRow(549, 548, 550)}, // Save: toolbars/input_output/Save
    {32867, FamilyRow(553, 552, 554)}, // Scan (variant 0): toolbars/input_output/Scan
    {32863, FamilyRow(537, 536, 538)}, // Recognition (variant 0): toolbars/input_output/Recognize
    {57600, FamilyRow(513, 512, 514)}, // New (variant 0): toolbars/input_output/New
    {32818, FamilyRow(64220, 64221, 64222)}, // Page Setup: toolbars/tools/Page Setup
    {57607, FamilyRow(533, 532, 534)}, // Print: toolbars/image_editor/Print
    {34109, FamilyRow(814, 813, 815)}, // Print Preview: toolbars/input_output/Print Preview
    {32925, FamilyRow(64729, 64730, 64731)}, // Export to MusicXML file: toolbars/input_output/XML_Save
    {34103, FamilyRow(718, 717, 719)}, // CD Writer: toolbars/input_output/Burn to CD
    {57635, FamilyRow(509, 508, 510)}, // Cut: toolbars/Cut
    {57634, FamilyRow(505, 504, 506)}, // Copy: toolbars/Copy
    {57637, FamilyRow(525, 524, 526)}, // Paste: toolbars/Paste
    {57643, {565, 565, 564, 566, 564, 564, 564, 566}}, // Undo
    {34110, FamilyRow(674, 673, 675)}, // Undo List: toolbars/tools/NarrowButton
    {57644, FamilyRow(541, 540, 542)}, // Redo: toolbars/tools/Redo
    {34111, FamilyRow(674, 673, 675)}, // Redo List: toolbars/tools/NarrowButton
    {375, FamilyRow(561, 560, 562)}, // Zoom In/Out: toolbars/image_editor/Zoom
    {33207, FamilyRow(609, 608, 610)}, // Hand tool: toolbars/note_editor/Reposition
    {32877, FamilyRow(545, 544, 546)}, // Reset Palettes: toolbars/tools/Reset Workspace
    {57651, FamilyRow(557, 556, 558)}, // Tile Windows: toolbars/tools/Tile Windows
    {32855, FamilyRow(625, 624, 626)}, // Select (O): toolbars/note_editor/Selector
    {33189, {645, 647, 644, 646, 64794, 64794, 64793, 647895}}, // Voice Visibility
    {647958, FamilyRow(649, 648, 650)}, // all voices black (second face of Voice Visibility): toolbars/tools/All Voices Black
    {33174, FamilyRow(605, 604, 606)}, // Drum Pattern: toolbars/playback/Drum Pattern
    {32988, FamilyRow(589, 588, 590)}, // Velocity: toolbars/Velocity in PNG files
    {32989, FamilyRow(581, 580, 582)}, // Tempo: toolbars/Tempo in PNG files
    {32807, FamilyRow(529, 528, 530)}, // Previous page: toolbars/note_editor/Back Page
    {32808, FamilyRow(517, 516, 518)}, // Next page: toolbars/note_editor/Next Page
    {32872, FamilyRow(617, 616, 618)}, // Playback Console: toolbars/playback/Playback Console
    {22411, FamilyRow(874, 875, 876)}, // MIDI Views: toolbars/MIDIView in PNG files
    {32809, FamilyRow(849, 848, 850)}, // VST plugin editor: toolbars/playback/VST Sounds
    {33134, FamilyRow(686, 685, 687)}, // Karaoke View: toolbars/playback/Karaoke
    {33199, FamilyRow(834, 833, 835)}, // Main View: toolbars/print_preview/ClosePrintPreview
    {33186, FamilyRow(621, 620, 622)}, // Properties (Esc): toolbars/note_editor/Properties
    {32834, FamilyRow(613, 612, 614)}, // Insert (C): toolbars/note_editor/Insert
    {32836, FamilyRow(601, 600, 602)}, // Delete (X): toolbars/note_editor/Delete
    {32851, FamilyRow(678, 677, 679)}, // Transpose: toolbars/note_editor/Transpose
    {32819, FamilyRow(871, 870, 872)}, // System Manager: toolbars/tools/System Manager
    {32820, FamilyRow(867, 866, 868)}, // Score Structure: toolbars/tools/Score Structure
    {32839, {629, 631, 628, 630, 64782, 64782, 64781, 64783}}, // Voice Color
    {647906, {633, 635, 632, 634, 64785, 64785, 64784, 64786}}, // voice 2 colour override
    {647907, {637, 639, 636, 638, 64788, 64788, 64787, 64789}}, // voice 3 colour override
    {647908, {641, 643, 640, 642, 64791, 64791, 64790, 64792}}, // voice 4 colour override
    {16529, FamilyRow(585, 584, 586)}, // Text (Shift+T) (variant 0): toolbars/note_editor/Text Edit
    {16530, FamilyRow(577, 576, 578)}, // Lyric (Shift+L) (variant 0): toolbars/note_editor/Lyric Edit
    {16531, FamilyRow(569, 568, 570)}, // Guitar chord (variant 0): toolbars/note_editor/Chord Symbols
    {33159, FamilyRow(573, 572, 574)}, // Hide/Show Symbol: toolbars/tools/Hidden Objects
    {32853, FamilyRow(758, 757, 759)}, // Unify Signatures: toolbars/tools/Unify Key Time
    {63505, FamilyRow(597, 596, 598)}, // Auto-Spacing: toolbars/tools/Auto Space
    {63506, FamilyRow(593, 592, 594)}, // Auto-Beaming: toolbars/tools/Auto Beam
    {22464, FamilyRow(853, 852, 854)}, // Program Change: toolbars/playback/Instrument Change
    {33133, FamilyRow(694, 693, 695)}, // Overview: toolbars/playback/View MIDI
    {32805, FamilyRow(810, 809, 811)}, // Crop: toolbars/image_editor/Crop Region
    {374, FamilyRow(774, 773, 775)}, // Deskew: toolbars/image_editor/Deskew
    {371, FamilyRow(798, 797, 799)}, // Select: toolbars/image_editor/Select Region
    {32771, FamilyRow(790, 789, 791)}, // Invert: toolbars/image_editor/Invert Color
    {365, FamilyRow(770, 769, 771)}, // Delete page: toolbars/image_editor/Delete Page
    {373, FamilyRow(786, 785, 787)}, // Brush: toolbars/image_editor/Free Draw
    {372, FamilyRow(794, 793, 795)}, // Line: toolbars/image_editor/Line Draw
    {33194, FamilyRow(778, 777, 779)}, // Line Width: toolbars/image_editor/Line Width
    {33173, FamilyRow(782, 781, 783)}, // Black / White Toggle: toolbars/image_editor/Erase
    {142, FamilyRow(802, 801, 803)}, // Rotate left: toolbars/image_editor/Rotate Left
    {143, FamilyRow(806, 805, 807)}, // Rotate right: toolbars/image_editor/Rotate Right
    {34107, FamilyRow(766, 765, 767)}, // Convert to B/W: toolbars/image_editor/Adjust Gray
    {64271, {878, 878, 879, 880, 879, 879, 879, 880}}, // menu item Sync Now
    {64275, {882, 882, 883, 884, 883, 883, 883, 884}}, // menu item Help of the same menu
    {33131, FamilyRow(698, 697, 699)}, // Piano Roll View: toolbars/playback/Piano_Roll
    {33132, FamilyRow(690, 689, 691)}, // Event List View: toolbars/playback/Event_List
    {32924, FamilyRow(714, 713, 715)}, // Toggle shuttle: toolbars/ShuttleToggle in PNG files
    {22442, FamilyRow(706, 705, 707)}, // Record: toolbars/RecordNewENF in PNG files
    {33176, FamilyRow(710, 709, 711)}, // Record New Track: toolbars/RecordNewTrack in PNG files
    {22460, FamilyRow(682, 681, 683)}, // Delete Track: toolbars/note_editor/DeleteTrack in PNG files
    {32935, FamilyRow(64708, 64709, 64710)}, // Toggle Mini Console: miniconsole/MiniConsole
    {1173, {653, 655, 652, 654, 647910, 647912, 647909, 647911}}, // Play/Pause
    {1172, {665, 667, 664, 666, 647918, 647920, 647917, 647919}}, // Stop
    {1171, {661, 663, 660, 662, 647914, 647916, 647913, 647915}}, // To beginning
    {647959, FamilyRow(1024, 1025, 64294)}, // guitar-chord editor, dot: guch/guch_dot
    {647960, FamilyRow(1028, 1029, 64300)}, // guitar-chord editor, muted string: guch/guch_x
    {647961, FamilyRow(1032, 1033, 64298)}, // guitar-chord editor, barre arc: guch/guch_arc
    {647962, FamilyRow(1036, 1037, 64290)}, // guitar-chord editor, fret: guch/guch_fret
    {647963, FamilyRow(1040, 1041, 64292)}, // guitar-chord editor, copy: guch/guch_copy
    {647964, FamilyRow(1044, 1045, 64296)}, // guitar-chord editor, paste: guch/guch_paste
    {647965, FamilyRow(64334, 64333, 64335)}, // narrow button, arrow left: toolbars/tools/NarrowButtonLeft
    {647966, FamilyRow(64338, 64337, 64339)}, // narrow button, arrow right: toolbars/tools/NarrowButtonRight
    {647967, {64262, 64264, 64263, 64265, 647937, 647940, 647938, 647939}}, // drop-down arrow of combo boxes
    {647968, {20815, 64266, 20814, 64267, 647955, 64266, 647954, 64267}}, // MIDI console option button
    {647970, {64258, 64260, 64259, 64261, 647933, 647936, 647934, 647935}}, // MIDI console settings button
    {647971, {64281, 64283, 64280, 64282, 647926, 647928, 647925, 647927}}, // MIDI console rewind
    {647972, {64285, 64287, 64284, 64286, 647930, 647932, 647929, 647931}}, // MIDI console stop
    {647973, {64277, 64279, 64276, 64278, 647922, 647924, 647921, 647923}}, // MIDI console play
    {64703, FamilyRow(64704, 64705, 64706)}, // palette button of the last selected tool: palettes/LastSelected
    {64349, FamilyRow(64350, 64351, 64352)}, // Symbol Selection: palettes/openSelector
    {16447, FamilyRow(41229, 41230, 41231)}, // Treble Clef: palettes/Clefs/c01
    {16452, FamilyRow(41245, 41246, 41247)}, // Ottava Alta: palettes/Clefs/c05
    {16453, FamilyRow(41249, 41250, 41251)}, // Ottava Bassa: palettes/Clefs/c06
    {16448, FamilyRow(41233, 41234, 41235)}, // Bass Clef: palettes/Clefs/c02
    {16454, FamilyRow(41253, 41254, 41255)}, // Ottava Alta: palettes/Clefs/c07
    {16455, FamilyRow(41257, 41258, 41259)}, // Ottava Bassa: palettes/Clefs/c08
    {16450, FamilyRow(41237, 41238, 41239)}, // Alto Clef: palettes/Clefs/c03
    {16451, FamilyRow(41269, 41270, 41271)}, // Tenor Clef: palettes/Clefs/c11
    {16449, FamilyRow(41273, 41274, 41275)}, // Mezzosoprano Clef: palettes/Clefs/c12
    {16546, FamilyRow(41261, 41262, 41263)}, // Ottava alto: palettes/Ottavas/c09
    {16547, FamilyRow(41265, 41266, 41267)}, // Ottava basso: palettes/Ottavas/c10
    {16479, FamilyRow(41297, 41298, 41299)}, // Time Signature: palettes/TimeSignatures/s06
    {16474, FamilyRow(41277, 41278, 41279)}, // Time Signature: palettes/TimeSignatures/s01
    {16475, FamilyRow(41281, 41282, 41283)}, // Time Signature: palettes/TimeSignatures/s02
    {16476, FamilyRow(41285, 41286, 41287)}, // Time Signature: palettes/TimeSignatures/s03
    {16477, FamilyRow(41289, 41290, 41291)}, // Time Signature: palettes/TimeSignatures/s04
    {16478, FamilyRow(41293, 41294, 41295)}, // Time Signature: palettes/TimeSignatures/s05
    {16480, FamilyRow(41301, 41302, 41303)}, // Time Signature: palettes/TimeSignatures/s07
    {16481, FamilyRow(41305, 41306, 41307)}, // Time Signature: palettes/TimeSignatures/s08
    {16497, FamilyRow(41309, 41310, 41311)}, // Time Signature: palettes/TimeSignatures/s09
    {16490, FamilyRow(41317, 41318, 41319)}, // F Major / D Minor: palettes/KeySignatures/s11
    {16482, FamilyRow(41313, 41314, 41315)}, // C Major / A Minor: palettes/KeySignatures/s10
    {16483, FamilyRow(41321, 41322, 41323)}, // G Major / E Minor: palettes/KeySignatures/s12
    {16484, FamilyRow(41329, 41330, 41331)}, // D Major / B Minor: palettes/KeySignatures/s14
    {16485, FamilyRow(41337, 41338, 41339)}, // A Major / F# Minor: palettes/KeySignatures/s16
    {16486, FamilyRow(41345, 41346, 41347)}, // E Major / C# Minor: palettes/KeySignatures/s18
    {16487, FamilyRow(41353, 41354, 41355)}, // B Major / G# Minor: palettes/KeySignatures/s20
    {16488, FamilyRow(41361, 41362, 41363)}, // F# Major / D# Minor: palettes/KeySignatures/s22
    {16489, FamilyRow(41369, 41370, 41371)}, // C# Major / A# Minor: palettes/KeySignatures/s24
    {41744, {41744, 41744, 41744, 41744, 41744, 41744, 41744, 41744}}, // empty palette button, large
    {16491, FamilyRow(41325, 41326, 41327)}, // Bb Major / G Minor: palettes/KeySignatures/s13
    {16492, FamilyRow(41333, 41334, 41335)}, // Eb Major / C Minor: palettes/KeySignatures/s15
    {16493, FamilyRow(41341, 41342, 41343)}, // Ab Major / F Minor: palettes/KeySignatures/s17
    {16494, FamilyRow(41349, 41350, 41351)}, // Db Major / Bb Minor: palettes/KeySignatures/s19
    {16495, FamilyRow(41357, 41358, 41359)}, // Gb Major / Eb Minor: palettes/KeySignatures/s21
    {16496, FamilyRow(41365, 41366, 41367)}, // Cb Major / Ab Minor: palettes/KeySignatures/s23
    {16456, FamilyRow(41441, 41442, 41443)}, // Barline (I): palettes/BarlinesRepeats/b20
    {16457, FamilyRow(41449, 41450, 41451)}, // Double Barline: palettes/BarlinesRepeats/b01
    {16459, FamilyRow(41373, 41374, 41375)}, // Left Repeat: palettes/BarlinesRepeats/b02
    {16460, FamilyRow(41377, 41378, 41379)}, // Right Repeat: palettes/BarlinesRepeats/b03
    {16461, FamilyRow(41381, 41382, 41383)}, // Double Repeat: palettes/BarlinesRepeats/b04
    {16458, FamilyRow(41385, 41386, 41387)}, // Ending Barline: palettes/BarlinesRepeats/b05
    {16468, FamilyRow(41389, 41390, 41391)}, // Start alt rep: palettes/BarlinesRepeats/b06
    {16469, FamilyRow(41393, 41394, 41395)}, // End alt rep: palettes/BarlinesRepeats/b07
    {16473, FamilyRow(41397, 41398, 41399)}, // Repeat last measure: palettes/BarlinesRepeats/b08
    {16467, FamilyRow(41425, 41426, 41427)}, // Segno: palettes/BarlinesRepeats/b16
    {16465, FamilyRow(41401, 41402, 41403)}, // Da Capo Al Segno: palettes/BarlinesRepeats/b09
    {16463, FamilyRow(41409, 41410, 41411)}, // Da Capo Al Fine: palettes/BarlinesRepeats/b10
    {16470, FamilyRow(41413, 41414, 41415)}, // Dal Segno al Fine: palettes/BarlinesRepeats/b11
    {16462, FamilyRow(41405, 41406, 41407)}, // Da Capo al Coda: palettes/BarlinesRepeats/b12
    {16464, FamilyRow(41417, 41418, 41419)}, // Dal Segno al Coda: palettes/BarlinesRepeats/b13
    {16559, FamilyRow(41421, 41422, 41423)}, // Da Capo: palettes/BarlinesRepeats/b14
    {16560, FamilyRow(41445, 41446, 41447)}, // Dal Segno: palettes/BarlinesRepeats/b15
    {16466, FamilyRow(41429, 41430, 41431)}, // Fine: palettes/BarlinesRepeats/b17
    {16471, FamilyRow(41433, 41434, 41435)}, // Coda: palettes/BarlinesRepeats/b18
    {16472, FamilyRow(41437, 41438, 41439)}, // To Coda: palettes/BarlinesRepeats/b19
    {16403, FamilyRow(41012, 41013, 41014)}, // Note 1/4 (3): palettes/Notes/nuta04
    {16400, FamilyRow(41000, 41001, 41002)}, // Note 2/1 (9): palettes/Notes/nuta01
    {16401, FamilyRow(41004, 41005, 41006)}, // Note 1/1 (1): palettes/Notes/nuta02
    {16402, FamilyRow(41008, 41009, 41010)}, // Note 1/2 (2): palettes/Notes/nuta03
    {16404, FamilyRow(41016, 41017, 41018)}, // Note 1/8 (4): palettes/Notes/nuta05
    {16405, FamilyRow(41020, 41021, 41022)}, // Note 1/16 (5): palettes/Notes/nuta06
    {16406, FamilyRow(41024, 41025, 41026)}, // Note 1/32 (6): palettes/Notes/nuta07
    {16407, FamilyRow(41028, 41029, 41030)}, // Note 1/64 (7): palettes/Notes/nuta09
    {16408, FamilyRow(41032, 41033, 41034)}, // Note 1/128 (8): palettes/Notes/nuta10
    {16409, FamilyRow(41036, 41037, 41038)}, // Cluster (Z): palettes/Notes/nuta11
    {16425, FamilyRow(41205, 41206, 41207)}, // Rest 1/4 (Shift+3): palettes/Rests/r05
    {16431, FamilyRow(41189, 41190, 41191)}, // Multiple-measure Rest: palettes/Rests/r01
    {16422, FamilyRow(41193, 41194, 41195)}, // Rest 2/1: palettes/Rests/r02
    {16423, FamilyRow(41197, 41198, 41199)}, // Rest 1/1 (Shift+1): palettes/Rests/r03
    {16424, FamilyRow(41201, 41202, 41203)}, // Rest 1/2 (Shift+2): palettes/Rests/r04
    {16426, FamilyRow(41209, 41210, 41211)}, // Rest 1/8 (Shift+4): palettes/Rests/r06
    {16427, FamilyRow(41213, 41214, 41215)}, // Rest 1/16 (Shift+5): palettes/Rests/r07
    {16428, FamilyRow(41217, 41218, 41219)}, // Rest 1/32 (Shift+6): palettes/Rests/r08
    {16429, FamilyRow(41221, 41222, 41223)}, // Rest 1/64: palettes/Rests/r09
    {16430, FamilyRow(41225, 41226, 41227)}, // Rest 1/128: palettes/Rests/r10
    {16499, FamilyRow(41165, 41166, 41167)}, // Triplet (T): palettes/Tuplets/rytm02
    {16498, FamilyRow(41161, 41162, 41163)}, // Duplet: palettes/Tuplets/rytm01
    {16500, FamilyRow(41169, 41170, 41171)}, // Quadruplet: palettes/Tuplets/rytm03
    {16501, FamilyRow(41173, 41174, 41175)}, // Quintuplet: palettes/Tuplets/rytm04
    {16502, FamilyRow(41177, 41178, 41179)}, // Sextuplet: palettes/Tuplets/rytm05
    {16561, FamilyRow(41181, 41182, 41183)}, // Septuplet: palettes/Tuplets/rytm07
    {16503, FamilyRow(41185, 41186, 41187)}, // Custom Rhythmic Group: palettes/Tuplets/rytm08
    {16410, FamilyRow(41044, 41045, 41046)}, // Right Beam: palettes/Notes/nuta12
    {16412, FamilyRow(41040, 41041, 41042)}, // Left Beam: palettes/Notes/nuta13
    {16411, FamilyRow(41048, 41049, 41050)}, // Middle Beam: palettes/Notes/nuta14
    {16413, FamilyRow(41052, 41053, 41054)}, // Grace Note: palettes/Notes/nuta15
    {16574, FamilyRow(64341, 64342, 64343)}, // Acciaccatura: palettes/Notes/acciaccatura
    {16575, FamilyRow(64345, 64346, 64347)}, // Appoggiatura: palettes/Notes/appoggiatura
    {16432, FamilyRow(41056, 41057, 41058)}, // Dot (D): palettes/Notes/nuta16
    {16433, FamilyRow(41060, 41061, 41062)}, // Double Dot: palettes/Notes/nuta17
    {16415, FamilyRow(41068, 41069, 41070)}, // Multiple Tie: palettes/Notes/nuta19
    {16414, FamilyRow(41064, 41065, 41066)}, // Tie: palettes/Notes/nuta18
    {16416, FamilyRow(41072, 41073, 41074)}, // Sharp (Ctrl+3): palettes/Accidentals/nuta20
    {16417, FamilyRow(41076, 41077, 41078)}, // Double Sharp: palettes/Accidentals/nuta21
    {16418, FamilyRow(41080, 41081, 41082)}, // Flat (Ctrl+2): palettes/Accidentals/nuta22
    {16419, FamilyRow(41084, 41085, 41086)}, // Double Flat: palettes/Accidentals/nuta23
    {16420, FamilyRow(41088, 41089, 41090)}, // Natural (Ctrl+1): palettes/Accidentals/nuta24
    {16421, FamilyRow(41092, 41093, 41094)}, // Parenthesis: palettes/Notes/nuta25
    {16436, FamilyRow(41097, 41098, 41099)}, // Legato: palettes/Articulations/n01
    {16563, FamilyRow(41724, 41725, 41726)}, // Expression: palettes/Expressions/n21
    {16548, FamilyRow(41101, 41102, 41103)}, // Turn: palettes/Articulations/n02
    {16439, FamilyRow(41105, 41106, 41107)}, // Fermata: palettes/Articulations/n03
    {16434, FamilyRow(41109, 41110, 41111)}, // Staccato: palettes/Articulations/n04
    {16435, FamilyRow(41113, 41114, 41115)}, // Tenuto: palettes/Articulations/n05
    {16437, FamilyRow(41117, 41118, 41119)}, // Accent: palettes/Articulations/n06
    {16438, FamilyRow(41121, 41122, 41123)}, // Soft Accent: palettes/Articulations/n07
    {16440, FamilyRow(41125, 41126, 41127)}, // Trill: palettes/Articulations/n08
    {16441, FamilyRow(41129, 41130, 41131)}, // Mordent: palettes/Articulations/n12
    {16442, FamilyRow(41133, 41134, 41135)}, // Inverted Mordent: palettes/Articulations/n13
    {16443, FamilyRow(41137, 41138, 41139)}, // Tremolo: palettes/Articulations/n14
    {16444, FamilyRow(41141, 41142, 41143)}, // Tremolo: palettes/Articulations/n16
    {16445, FamilyRow(41145, 41146, 41147)}, // Tremolo: palettes/Articulations/n17
    {16446, FamilyRow(41149, 41150, 41151)}, // Tremolo: palettes/Articulations/n18
    {16564, FamilyRow(41728, 41729, 41730)}, // Tremolo: palettes/Articulations/n22
    {16565, FamilyRow(41732, 41733, 41734)}, // Tremolo: palettes/Articulations/n23
    {16566, FamilyRow(41736, 41737, 41738)}, // Tremolo: palettes/Articulations/n24
    {16567, FamilyRow(41740, 41741, 41742)}, // Tremolo: palettes/Articulations/n25
    {16556, FamilyRow(41153, 41154, 41155)}, // Arpeggio: palettes/Articulations/n19
    {16557, FamilyRow(41157, 41158, 41159)}, // Glissando: palettes/Articulations/n20
    {16528, FamilyRow(41497, 41498, 41499)}, // Metronome Mark: palettes/Tempo/t12
    {16522, FamilyRow(41469, 41470, 41471)}, // Allegro: palettes/Tempo/t05
    {16518, FamilyRow(41453, 41454, 41455)}, // Lento: palettes/Tempo/t01
    {16519, FamilyRow(41457, 41458, 41459)}, // Largo: palettes/Tempo/t02
    {16520, FamilyRow(41461, 41462, 41463)}, // Adagio: palettes/Tempo/t03
    {16521, FamilyRow(41465, 41466, 41467)}, // Andante: palettes/Tempo/t04
    {16523, FamilyRow(41473, 41474, 41475)}, // Allegretto: palettes/Tempo/t06
    {16524, FamilyRow(41477, 41478, 41479)}, // Presto: palettes/Tempo/t07
    {16525, FamilyRow(41481, 41482, 41483)}, // Prestissimo: palettes/Tempo/t08
    {16562, FamilyRow(41693, 41694, 41695)}, // a tempo: palettes/Tempo/t13
    {16527, FamilyRow(41489, 41490, 41491)}, // Accelerando: palettes/Tempo/t10
    {16552, FamilyRow(41493, 41494, 41495)}, // decel.: palettes/Tempo/t11
    {16526, FamilyRow(41485, 41486, 41487)}, // Ritenuto: palettes/Tempo/t09
    {16504, FamilyRow(41561, 41562, 41563)}, // Crescendo: palettes/Dynamics/d16
    {16505, FamilyRow(41565, 41566, 41567)}, // Decrescendo: palettes/Dynamics/d17
    {16506, FamilyRow(41501, 41502, 41503)}, // Crescendo: palettes/Dynamics/d01
    {16507, FamilyRow(41505, 41506, 41507)}, // Decrescendo: palettes/Dynamics/d02
    {16513, FamilyRow(41537, 41538, 41539)}, // Forte: palettes/Dynamics/d10
    {16555, FamilyRow(41549, 41550, 41551)}, // ffff: palettes/Dynamics/d13
    {16515, FamilyRow(41545, 41546, 41547)}, // fff: palettes/Dynamics/d12
    {16514, FamilyRow(41541, 41542, 41543)}, // Fortissimo: palettes/Dynamics/d11
    {16512, FamilyRow(41533, 41534, 41535)}, // Mezzoforte: palettes/Dynamics/d09
    {16558, FamilyRow(41529, 41530, 41531)}, // Fortepiano: palettes/Dynamics/d08
    {16511, FamilyRow(41525, 41526, 41527)}, // Mezzopiano: palettes/Dynamics/d07
    {16510, FamilyRow(41521, 41522, 41523)}, // Piano (P): palettes/Dynamics/d06
    {16509, FamilyRow(41517, 41518, 41519)}, // Pianissimo: palettes/Dynamics/d05
    {16508, FamilyRow(41513, 41514, 41515)}, // ppp: palettes/Dynamics/d04
    {16554, FamilyRow(41509, 41510, 41511)}, // pppp: palettes/Dynamics/d03
    {16516, FamilyRow(41553, 41554, 41555)}, // Sforzato: palettes/Dynamics/d14
    {16517, FamilyRow(41557, 41558, 41559)}, // Sforzando: palettes/Dynamics/d15
    {16529, FamilyRow(41569, 41570, 41571)}, // Text (Shift+T) (variant 1): palettes/TextTools/tt01
    {16530, FamilyRow(41573, 41574, 41575)}, // Lyric (Shift+L) (variant 1): palettes/TextTools/tt02
    {16531, FamilyRow(41669, 41670, 41671)}, // Guitar chord (variant 1): palettes/TextTools/tt31
    {41096, {41096, 41096, 41096, 41096, 41096, 41096, 41096, 41096}}, // empty palette button, small
    {32957, FamilyRow(41673, 41674, 41675)}, // Nudge mode: palettes/TextTools/tt32
    {16577, FamilyRow(64522, 64523, 64524)}, // Rehearsal marks: palettes/TextTools/Rehearsal_Mark
    {16536, FamilyRow(41577, 41578, 41579)}, // Rehearsal: palettes/TextTools/tt04
    {16537, FamilyRow(41585, 41586, 41587)}, // Rehearsal: palettes/TextTools/tt06
    {16538, FamilyRow(41593, 41594, 41595)}, // Rehearsal: palettes/TextTools/tt08
    {16539, FamilyRow(41601, 41602, 41603)}, // Rehearsal: palettes/TextTools/tt10
    {16540, FamilyRow(41609, 41610, 41611)}, // Rehearsal: palettes/TextTools/tt12
    {16541, FamilyRow(41617, 41618, 41619)}, // Rehearsal: palettes/TextTools/tt16
    {16542, FamilyRow(41625, 41626, 41627)}, // Rehearsal: palettes/TextTools/tt19
    {16543, FamilyRow(41633, 41634, 41635)}, // Rehearsal: palettes/TextTools/tt21
    {16544, FamilyRow(41641, 41642, 41643)}, // Rehearsal markRehearsal: palettes/TextTools/tt23
    {16545, FamilyRow(41649, 41650, 41651)}, // Rehearsal markRehearsal: palettes/TextTools/tt26
    {16551, FamilyRow(41681, 41682, 41683)}, // Breath: palettes/TextTools/tt34
    {16534, FamilyRow(41657, 41658, 41659)}, // Pedal: palettes/Expressions/tt28
    {16535, FamilyRow(41689, 41690, 41691)}, // Pedal: palettes/Expressions/tt37
    {16532, FamilyRow(41685, 41686, 41687)}, // Pedal: palettes/Expressions/tt35
    {16533, FamilyRow(41677, 41678, 41679)}, // Pedal: palettes/Expressions/tt33
    {16549, FamilyRow(41661, 41662, 41663)}, // Down Bow: palettes/Expressions/tt29
    {16550, FamilyRow(41665, 41666, 41667)}, // Up Bow: palettes/Expressions/tt30
    {906, {40900, 40901, 40902, 40903, 647897, 647897, 647897, 647896}}, // status bar, add new page
    {904, {40904, 40905, 40906, 40907, 647899, 647899, 647899, 647898}}, // status bar, horizontal paging
    {905, {40908, 40909, 40910, 40911, 647901, 647901, 647901, 647900}}, // status bar, vertical paging
    {903, {40912, 40913, 40914, 40915, 647903, 647903, 647903, 647902}}, // status bar, facing pages
    {902, {40916, 40917, 40918, 40919, 647905, 647905, 647905, 647904}}, // status bar, long view
    {64719, FamilyRow(64720, 64721, 64722)}, // Save as MP3: toolbars/input_output/Export to MP3
    {63529, FamilyRow(41712, 41713, 64237)}, // task window, open recent: task_window/Task_OpenRecent
    {32867, FamilyRow(41721, 41722, 64241)}, // Scan (variant 1): task_window/Task_Scan
    {32914, FamilyRow(41697, 41698, 64238)}, // Open File: task_window/Task_BrowseFiles
    {32863, FamilyRow(41718, 41719, 64239)}, // Recognition (variant 1): task_window/Task_Recog
    {63528, FamilyRow(41700, 41701, 64240)}, // task window, image editor: task_window/Task_ImageEdit
    {57600, FamilyRow(41709, 41710, 64242)}, // New (variant 1): task_window/Task_New
    {335, FamilyRow(64305, 64306, 64308)}, // task window, help: task_window/Task_Help
    {63530, FamilyRow(41703, 41704, 64244)}, // task window, import MIDI file: task_window/Task_ImportMidiFile
};

const TLargeIconEntry kLargeEntries[] = {
    {16473, 64354}, // Repeat last measure
    {16467, 64386}, // Segno
    {16465, 64358}, // Da Capo Al Segno
    {16463, 64366}, // Da Capo Al Fine
    {16470, 64370}, // Dal Segno al Fine
    {16462, 64362}, // Da Capo al Coda
    {16464, 64374}, // Dal Segno al Coda
    {16559, 64378}, // Da Capo
    {16560, 64382}, // Dal Segno
    {16466, 64390}, // Fine
    {16471, 64394}, // Coda
    {16472, 64398}, // To Coda
    {16504, 64462}, // Crescendo
    {16505, 64466}, // Decrescendo
    {16506, 64402}, // Crescendo
    {16507, 64406}, // Decrescendo
    {16513, 64438}, // Forte
    {16555, 64450}, // ffff
    {16515, 64446}, // fff
    {16514, 64442}, // Fortissimo
    {16512, 64434}, // Mezzoforte
    {16558, 64430}, // Fortepiano
    {16511, 64426}, // Mezzopiano
    {16510, 64422}, // Piano (P)
    {16509, 64418}, // Pianissimo
    {16508, 64414}, // ppp
    {16554, 64410}, // pppp
    {16516, 64454}, // Sforzato
    {16517, 64458}, // Sforzando
    {16528, 64514}, // Metronome Mark
    {16522, 64486}, // Allegro
    {16518, 64470}, // Lento
    {16519, 64474}, // Largo
    {16520, 64478}, // Adagio
    {16521, 64482}, // Andante
    {16523, 64490}, // Allegretto
    {16524, 64494}, // Presto
    {16525, 64498}, // Prestissimo
    {16562, 64518}, // a tempo
    {16527, 64506}, // Accelerando
    {16552, 64510}, // decel.
    {16526, 64502}, // Ritenuto
    {16447, 64559}, // Treble Clef
    {16452, 64575}, // Ottava Alta
    {16453, 64579}, // Ottava Bassa
    {16448, 64563}, // Bass Clef
    {16454, 64583}, // Ottava Alta
    {16455, 64587}, // Ottava Bassa
    {16450, 64567}, // Alto Clef
    {16451, 64591}, // Tenor Clef
    {16449, 64595}, // Mezzosoprano Clef
    {16546, 64659}, // Ottava alto
    {16547, 64663}, // Ottava basso
    {16474, 64667}, // Time Signature
    {16475, 64671}, // Time Signature
    {16476, 64675}, // Time Signature
    {16477, 64679}, // Time Signature
    {16478, 64683}, // Time Signature
    {16479, 64687}, // Time Signature
    {16480, 64691}, // Time Signature
    {16481, 64695}, // Time Signature
    {16497, 64699}, // Time Signature
    {16482, 64599}, // C Major / A Minor
    {16483, 64607}, // G Major / E Minor
    {16484, 64615}, // D Major / B Minor
    {16485, 64623}, // A Major / F# Minor
    {16486, 64631}, // E Major / C# Minor
    {16487, 64639}, // B Major / G# Minor
    {16488, 64647}, // F# Major / D# Minor
    {16489, 64655}, // C# Major / A# Minor
    {16490, 64603}, // F Major / D Minor
    {16491, 64611}, // Bb Major / G Minor
    {16492, 64619}, // Eb Major / C Minor
    {16493, 64627}, // Ab Major / F Minor
    {16494, 64635}, // Db Major / Bb Minor
    {16495, 64643}, // Gb Major / Eb Minor
    {16496, 64651}, // Cb Major / Ab Minor
    {16456, 64555}, // Barline (I)
    {16457, 64527}, // Double Barline
    {16459, 64531}, // Left Repeat
    {16460, 64535}, // Right Repeat
    {16461, 64539}, // Double Repeat
    {16458, 64543}, // Ending Barline
    {16468, 64547}, // Start alt rep
    {16469, 64551}, // End alt rep
};

} // namespace

const TCommandIconRows g_commandIconRows = {kRows, std::size(kRows)};
const TLargeIconEntries g_largeIconEntries = {kLargeEntries, std::size(kLargeEntries)};

} // namespace ov
