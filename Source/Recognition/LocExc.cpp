/*
 * Builds the text by which each recognition exception names itself. The index family shares one
 * helper that joins a class name and the number held, the rectangle kind prints its four edges,
 * and the kinds without a value return their bare name. Two macros generate the repeated bodies.
 */
#include "Recognition/LocExc.h"

namespace ov {

CString CLocExc::what() const
{
    return CString("CLocExc - unknown");
}

CString CLocExc_BadNum::Text(const char* name) const
{
    CString text;
    text.Format("%s(%d)", name, m_n);
    return text;
}

CString CLocExc_BadNum::what() const
{
    return Text("CLocExc_BadNum");
}

// The # operator turns the class name into the text, so CLocExc_BadNumStem made with 300 reads
// CLocExc_BadNumStem(300).
#define OV_LOC_EXC_BAD_NUM_TEXT(Name)   \
    CString Name::what() const          \
    {                                   \
        return Text(#Name);             \
    }
OV_LOC_EXC_BAD_NUM_TEXT(CLocExc_BadNumNote)
OV_LOC_EXC_BAD_NUM_TEXT(CLocExc_BadNumStem)
OV_LOC_EXC_BAD_NUM_TEXT(CLocExc_BadNumStave)
OV_LOC_EXC_BAD_NUM_TEXT(CLocExc_BadStaveParamsTrBufNum)
#undef OV_LOC_EXC_BAD_NUM_TEXT

CString CLocExc_BadRect::what() const
{
    CString text;
    text.Format("CLocExc_BadRect(%d,%d,%d,%d)", m_left, m_top, m_right, m_bottom);
    return text;
}

#define OV_LOC_EXC_TEXT(Name)           \
    CString Name::what() const          \
    {                                   \
        return CString(#Name);          \
    }
OV_LOC_EXC_TEXT(CLocExc_BadStaveParams)
OV_LOC_EXC_TEXT(CLocExc_BadStaveParamsCut)
OV_LOC_EXC_TEXT(CLocExc_BadStaveParamsTrBuf)
OV_LOC_EXC_TEXT(CLocExc_NoEmptyNote)
OV_LOC_EXC_TEXT(CLocExc_NoEmptyNoteTry)
OV_LOC_EXC_TEXT(CLocExc_NoEmptyStem)
OV_LOC_EXC_TEXT(CLocExc_NoMemory)
OV_LOC_EXC_TEXT(CLocExc_NoStemsInBeam)
OV_LOC_EXC_TEXT(CLocExc_NoTakenNote)
OV_LOC_EXC_TEXT(CLocExc_NotRecognizedBeam)
#undef OV_LOC_EXC_TEXT

} // namespace ov
