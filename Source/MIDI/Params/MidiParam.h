#pragma once

// CMidiParam: the editable value of one column of one event, as the event
// list and the event dialog show it. The event makes it (CreateParam); the
// editor has it parse typed text and finally apply its value to the event,
// which records the change (ApplyParam). The parameter never changes the
// event itself.
//
// The owner (view or dialog) owns the parameter; the event is not owned
// and may be none. GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <memory>

namespace ov {

class CMidiTrackEvent;
class COperationRecorder;
class CRect;
class CWnd;

class CMidiParam {
public:
    CMidiParam(CMidiTrackEvent* event, int column, const CString& title);
    virtual ~CMidiParam() = default;

    CMidiParam(const CMidiParam&) = delete;
    CMidiParam& operator=(const CMidiParam&) = delete;

    virtual CMidiTrackEvent* GetEvent() const { return m_pEvent; }
    int GetColumn() const { return m_column; }
    const CString& GetTitle() const { return m_title; }
    // 1: the event's second values (second time, duration, velocity); any
    // other value: the played ones. 1 after construction.
    int GetTimeBase() const { return m_timeBase; }
    void SetTimeBase(int timeBase) { m_timeBase = timeBase; }

    // The characters an editor lets through; empty: any.
    virtual CString GetValidChars() const { return CString(); }
    virtual CString GetText() const { return CString(); }
    virtual bool IsValid(const CString& text) const = 0;
    // False, keeping the value, for text the parameter cannot take.
    virtual bool SetFromText(const CString& text) = 0;
    virtual bool IsChanged() const { return true; }
    // The in-place editor of the value: a child control of the parent with
    // the id in the rectangle (an edit box or a list, MidiParamEditors.h);
    // none here.
    virtual std::unique_ptr<CWnd> CreateEditor(const CRect& rect, CWnd* parent, UINT id);
    // The value from the editor; false for text the parameter cannot take
    // or a control it does not read. True here.
    virtual bool ReadFromControl(CWnd& control);
    // Hands the parameter to its event (ApplyParam), then refreshes; false
    // without an event, without a change or when the event refuses.
    virtual bool Apply(COperationRecorder& recorder);
    // The value again from the event: here the event's text of the column.
    virtual void Refresh();

private:
    int m_column;
    CString m_title;
    CMidiTrackEvent* m_pEvent;
    int m_timeBase = 1;
};

} // namespace ov
