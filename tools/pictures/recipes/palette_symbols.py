"""The notation-symbol pictures of the palettes: the symbol selector's cells
(31 x 31, 31 x 46, 69 x 31) and the palette bars' 30 x 30 "_ls" buttons,
each in the "_color", "_white" and "_grey" faces. Symbols come from the
notation font; staff lines stand at 45 % ink behind clefs, keys, time
signatures and barlines."""

from recipes import recipe
from tool_symbols import tool_scene

# Largest staff space, pixels: the symbols of one page share a size.
_LARGEST_SPACE = {(31, 31): 5.5, (30, 30): 5.0, (31, 46): 4.5, (69, 31): 5.0}

# The tool each picture shows, by folder and stem (the "_ls" twin of a stem
# shows the same tool).
PICTURES = {
    "icons/palettes/Accidentals": {"nuta20": 16416, "nuta21": 16417, "nuta22": 16418, "nuta23": 16419,
                                   "nuta24": 16420},
    "icons/palettes/Articulations": {
        "n01": 16436, "n02": 16548, "n03": 16439, "n04": 16434, "n05": 16435, "n06": 16437, "n07": 16438,
        "n08": 16440, "n12": 16441, "n13": 16442, "n14": 16443, "n16": 16444, "n17": 16445, "n18": 16446,
        "n19": 16556, "n20": 16557, "n22": 16564, "n23": 16565, "n24": 16566, "n25": 16567},
    "icons/palettes/BarlinesRepeats": {
        "b01": 16457, "b02": 16459, "b03": 16460, "b04": 16461, "b05": 16458, "b06": 16468, "b07": 16469,
        "b08": 16473, "b09": 16465, "b10": 16463, "b11": 16470, "b12": 16462, "b13": 16464, "b14": 16559,
        "b15": 16560, "b16": 16467, "b17": 16466, "b18": 16471, "b19": 16472, "b20": 16456},
    "icons/palettes/Clefs": {"c01": 16447, "c02": 16448, "c03": 16450, "c05": 16452, "c06": 16453,
                             "c07": 16454, "c08": 16455, "c11": 16451, "c12": 16449},
    "icons/palettes/Ottavas": {"c09": 16546, "c10": 16547},
    "icons/palettes/Dynamics": {
        "d01": 16506, "d02": 16507, "d03": 16554, "d04": 16508, "d05": 16509, "d06": 16510, "d07": 16511,
        "d08": 16558, "d09": 16512, "d10": 16513, "d11": 16514, "d12": 16515, "d13": 16555, "d14": 16516,
        "d15": 16517, "d16": 16504, "d17": 16505},
    "icons/palettes/Expressions": {"n21": 16563, "tt28": 16534, "tt29": 16549, "tt30": 16550, "tt33": 16533,
                                   "tt35": 16532, "tt37": 16535},
    "icons/palettes/KeySignatures": {
        "s10": 16482, "s11": 16490, "s12": 16483, "s13": 16491, "s14": 16484, "s15": 16492, "s16": 16485,
        "s17": 16493, "s18": 16486, "s19": 16494, "s20": 16487, "s21": 16495, "s22": 16488, "s23": 16496,
        "s24": 16489},
    "icons/palettes/Notes": {
        "nuta01": 16400, "nuta02": 16401, "nuta03": 16402, "nuta04": 16403, "nuta05": 16404, "nuta06": 16405,
        "nuta07": 16406, "nuta09": 16407, "nuta10": 16408, "nuta11": 16409, "nuta12": 16410, "nuta13": 16412,
        "nuta14": 16411, "nuta15": 16413, "nuta16": 16432, "nuta17": 16433, "nuta18": 16414, "nuta19": 16415,
        "nuta25": 16421, "acciaccatura": 16574, "appoggiatura": 16575},
    "icons/palettes/Rests": {"r01": 16431, "r02": 16422, "r03": 16423, "r04": 16424, "r05": 16425,
                             "r06": 16426, "r07": 16427, "r08": 16428, "r09": 16429, "r10": 16430},
    "icons/palettes/Tempo": {
        "t01": 16518, "t02": 16519, "t03": 16520, "t04": 16521, "t05": 16522, "t06": 16523, "t07": 16524,
        "t08": 16525, "t09": 16526, "t10": 16527, "t11": 16552, "t12": 16528, "t13": 16562},
    "icons/palettes/TextTools": {
        "tt01": 16529, "tt02": 16530, "tt31": 16531, "tt34": 16551, "Rehearsal_Mark": 16577, "tt04": 16536,
        "tt06": 16537, "tt08": 16538, "tt10": 16539, "tt12": 16540, "tt16": 16541, "tt19": 16542,
        "tt21": 16543, "tt23": 16544, "tt26": 16545},
    "icons/palettes/TimeSignatures": {
        "s01": 16474, "s02": 16475, "s03": 16476, "s04": 16477, "s05": 16478, "s06": 16479, "s07": 16480,
        "s08": 16481, "s09": 16497},
    "icons/palettes/Tuplets": {"rytm01": 16498, "rytm02": 16499, "rytm03": 16500, "rytm04": 16501,
                               "rytm05": 16502, "rytm07": 16561, "rytm08": 16503},
}


def _draw_tool(tool):
    def draw(drawing, style, picture):
        largest = _LARGEST_SPACE.get((drawing.width, drawing.height), 4.2)
        tool_scene(tool).draw_fitted(drawing, style.ink, largest)

    return draw


for _folder, _stems in PICTURES.items():
    for _stem, _tool in _stems.items():
        recipe(_folder, [_stem, _stem + "_ls"])(_draw_tool(_tool))
