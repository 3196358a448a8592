/*
 * Maps a control's kind tag to a new window object of the matching class, for code that has a
 * widget's kind but no object for it yet. Nothing is attached here: the object comes back without
 * the tag or a widget being passed to it, and the caller owns it.
 */
#include "Mac/MacMFC/Controls/ControlClasses.h"

#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/DoubleSpinButtonCtrl.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/SliderCtrl.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Controls/StaticColor.h"
#include "Mac/MacMFC/Controls/TabCtrl.h"
#include "Mac/MacMFC/Controls/TreeCtrl.h"
#include "Mac/MacMFC/Windows/ControlID.h"

namespace ov {

CWnd* AfxNewControlOfKind(UINT nKindTag)
{
    switch (nKindTag) {
    case kKindPushButton:
    case kKindCheckBox:
    case kKindRadioButton:
    case kKindGroupRadioButton:
        return new CButton();
    // Both kinds share a class whose constructor sets kKindComboBox, so the editable kind has to
    // be tagged afterwards for GetCurSel to treat it as editable.
    case kKindComboBox:
    case kKindEditComboBox:
        return new CComboBox();
    case kKindEdit:
        return new CEdit();
    case kKindStatic:
    // A group box gets a CStatic here, although CButton can also create one.
    case kKindGroupBox:
        return new CStatic();
    case kKindStaticColor:
        return new CStaticColor();
    case kKindListBox:
        return new CListBox();
    case kKindScrollBar:
        return new CScrollBar();
    case kKindSlider:
        return new CSliderCtrl();
    case kKindSpin:
        return new CSpinButtonCtrl();
    case kKindDoubleSpin:
        return new CDoubleSpinButtonCtrl();
    case kKindTreeCtrl:
        return new CTreeCtrl();
    case kKindTabCtrl:
        return new CTabCtrl();
    case kKindWidget:
        return new CWnd();
    default:
        // An unknown kind gives null, so callers must test the result.
        return nullptr;
    }
}

} // namespace ov
