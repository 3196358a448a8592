#pragma once

// The exceptions of the recognition passes. A pass that meets a full store,
// an index out of range or missing staff parameters throws one of these by
// value; the passes catch CLocExc by reference around a whole pass, a staff
// or a stem and drop only that work. CLocExc_BadNum and its subclasses form
// a family of their own beside CLocExc (a CLocExc handler does not catch
// them): they mean an index outside a store's capacity, and only the
// handlers that end a staff's pass on a full store catch them; anything of
// that family escaping further fails its page, never the process.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class CLocExc {
public:
    virtual ~CLocExc() = default;
    virtual CString what() const;
};

class CLocExc_BadNum {
public:
    explicit CLocExc_BadNum(int n)
        : m_n(n)
    {
    }
    virtual ~CLocExc_BadNum() = default;
    virtual CString what() const;
    int GetNumber() const { return m_n; }

protected:
    CString Text(const char* name) const;

private:
    int m_n;
};

// Kinds of the index family: each names itself in its text.
#define OV_LOC_EXC_BAD_NUM(Name)                     \
    class Name : public CLocExc_BadNum {             \
    public:                                          \
        explicit Name(int n)                         \
            : CLocExc_BadNum(n)                      \
        {                                            \
        }                                            \
        CString what() const override;               \
    };
OV_LOC_EXC_BAD_NUM(CLocExc_BadNumNote)
OV_LOC_EXC_BAD_NUM(CLocExc_BadNumStem)
OV_LOC_EXC_BAD_NUM(CLocExc_BadNumStave)
OV_LOC_EXC_BAD_NUM(CLocExc_BadStaveParamsTrBufNum)
#undef OV_LOC_EXC_BAD_NUM

class CLocExc_BadRect : public CLocExc {
public:
    CLocExc_BadRect(int left, int top, int right, int bottom)
        : m_left(left)
        , m_top(top)
        , m_right(right)
        , m_bottom(bottom)
    {
    }
    CString what() const override;

private:
    int m_left;
    int m_top;
    int m_right;
    int m_bottom;
};

// Kinds without a value: the text is the class's name.
#define OV_LOC_EXC(Name)                             \
    class Name : public CLocExc {                    \
    public:                                          \
        CString what() const override;               \
    };
OV_LOC_EXC(CLocExc_BadStaveParams)
OV_LOC_EXC(CLocExc_BadStaveParamsCut)
OV_LOC_EXC(CLocExc_BadStaveParamsTrBuf)
OV_LOC_EXC(CLocExc_NoEmptyNote)
OV_LOC_EXC(CLocExc_NoEmptyNoteTry)
OV_LOC_EXC(CLocExc_NoEmptyStem)
OV_LOC_EXC(CLocExc_NoMemory)
OV_LOC_EXC(CLocExc_NoStemsInBeam)
OV_LOC_EXC(CLocExc_NoTakenNote)
OV_LOC_EXC(CLocExc_NotRecognizedBeam)
#undef OV_LOC_EXC

} // namespace ov
