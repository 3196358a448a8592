/*
 * Reduces the many barline codes of old files to six types, with codes of equal meaning sharing a
 * case and unlisted ones giving 1.
 */
#include "Score/OldFiles/OldBarlineType.h"

namespace ov {

int OldBarlineType(int code)
{
    switch (code) {
    case 131:
    case 146:
        return 2;
    case 132:
    case 133:
    case 142:
        return 3;
    case 134:
    case 136:
    case 143:
        return 4;
    case 135:
    case 137:
    case 144:
        return 5;
    case 138:
    case 139:
    case 140:
    case 145:
        return 6;
    default:
        return 1;
    }
}

} // namespace ov
