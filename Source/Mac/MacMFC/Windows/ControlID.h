#pragma once

// The identity of a control widget: its control id (the resource id of the
// control) and its kind tag, a four-character code naming the control's
// window class. Both live in the widget's "WPID" property as one value of
// the Qt meta type "ov::ControlID", registered on first use. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QMetaType>

class QObject;

#include <cstdint>

namespace ov {

// A kind tag: the four letters read as a big-endian number, the first letter
// in the most significant byte ("Edit" is 0x45646974).
constexpr UINT MakeKindTag(const char (&letters)[5])
{
    return (static_cast<UINT>(static_cast<unsigned char>(letters[0])) << 24) |
           (static_cast<UINT>(static_cast<unsigned char>(letters[1])) << 16) |
           (static_cast<UINT>(static_cast<unsigned char>(letters[2])) << 8) |
           static_cast<UINT>(static_cast<unsigned char>(letters[3]));
}

constexpr UINT kKindPushButton = MakeKindTag("Bton");      // push or tool button
constexpr UINT kKindCheckBox = MakeKindTag("CBox");
constexpr UINT kKindRadioButton = MakeKindTag("RBut");
constexpr UINT kKindGroupRadioButton = MakeKindTag("GBut"); // radio button of a button group
constexpr UINT kKindComboBox = MakeKindTag("Comb");
constexpr UINT kKindEditComboBox = MakeKindTag("ComE");
constexpr UINT kKindEdit = MakeKindTag("Edit");            // line edit
constexpr UINT kKindStatic = MakeKindTag("STTC");          // label or frame
constexpr UINT kKindGroupBox = MakeKindTag("GBox");
constexpr UINT kKindStaticColor = MakeKindTag("StCr");     // colour swatch
constexpr UINT kKindListBox = MakeKindTag("LBox");
constexpr UINT kKindScrollBar = MakeKindTag("Scrl");
constexpr UINT kKindSlider = MakeKindTag("Slid");
constexpr UINT kKindSpin = MakeKindTag("Spin");
constexpr UINT kKindDoubleSpin = MakeKindTag("SpiD");
constexpr UINT kKindTreeCtrl = MakeKindTag("TCtr");
constexpr UINT kKindTabCtrl = MakeKindTag("Tabs");
constexpr UINT kKindListCtrl = MakeKindTag("LCtr");        // table widget
constexpr UINT kKindProgressBar = MakeKindTag("PrBr");
constexpr UINT kKindWidget = MakeKindTag("Wdgt");          // any other widget
constexpr UINT kKindView = MakeKindTag("View");            // a view's widget: a window, not a control

// The item styles of combo boxes and list boxes whose items are strings.
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD LBS_HASSTRINGS = 0x0040;

// The value of the "WPID" property (8 bytes, movable).
struct ControlID {
    std::int32_t id = 0;
    std::uint32_t kind = 0;

    bool operator==(const ControlID& other) const { return id == other.id && kind == other.kind; }
    bool operator!=(const ControlID& other) const { return !(*this == other); }
};

// The Qt meta-type id of ControlID; the type is registered on the first call
// and the id kept for the process.
int ControlIDMetaType();

// Gives a form's widget its control id and kind ("WPID"). Kind 0 infers the
// kind from the widget's class (the kit's own widget classes are recognised
// by their meta-object class names); an object that is not a widget keeps
// kind 0. Combo boxes get the style CBS_HASSTRINGS and list widgets
// LBS_HASSTRINGS, marking their items as strings.
void SetControlID(QObject* object, int nID, UINT nKindTag);

} // namespace ov

Q_DECLARE_TYPEINFO(ov::ControlID, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(ov::ControlID)
