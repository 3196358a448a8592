#pragma once

// The Win32 control styles, results and records that the control classes
// are written against, with their Win32 values.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// Button styles: the style type is style & BS_TYPEMASK.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_OWNERDRAW = 0xB;
// A radio button of a button group (the kit's grouped radio button).
constexpr DWORD BS_GROUPRADIOBUTTON = 0xC;
constexpr DWORD BS_TYPEMASK = 0xF;

// Button check states.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// Edit styles: the alignment is style & 0xF.
constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
// The text scrolls sideways as it grows (what a line edit does anyway).
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
// A combo box that is a list only (a QComboBox is one).
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;

// Static styles: the type is style & 0xF.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_BLACKFRAME = 0x7;
constexpr DWORD SS_NOTIFY = 0x100;

// List-box styles and results.
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr int LB_OKAY = 0;
constexpr int LB_ERR = -1;

// Scroll-bar styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// Trackbar (slider) styles.
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_VERT = 0x0002;

// Combo-box results.
constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;

// List-view item states, search flags and record masks.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr int LVNI_ALL = 0x0000;
constexpr int LVNI_FOCUSED = 0x0001;
constexpr int LVNI_SELECTED = 0x0002;
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_STATE = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;

// An item or sub-item of a list control (LVITEM, UTF-8 text).
struct tagLVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LVITEM = tagLVITEMA;
using LPLVITEM = LVITEM*;

// A list-control search (LVFINDINFO, UTF-8 text).
struct tagLVFINDINFOA {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
};
using LVFINDINFO = tagLVFINDINFOA;

// The comparison function of CListCtrl::SortItems.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// Tree items: a handle names one item of one tree control. The special
// handles stand for the root and for insertion places.
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE));

// Tree expansion commands and item states.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;

} // namespace ov
