#pragma once

// Style sheets that draw check boxes, tool buttons and sliders entirely from
// pictures. Each picture is a bitmap id of the bitmap resource paths, 0
// meaning none; an id without a path gives its rule an empty url. GUI
// thread only.

#include "Mac/MacMFC/WinTypes.h"

class QString;

namespace ov {

// The indicator's ":unchecked" rule (always), then ":hover", ":checked" and
// ":disabled", each for a given picture.
QString CheckBoxImageStyleSheet(UINT nUncheckedId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId);

// The button's plain rule (always), then ":hover", ":checked" and
// ":pressed" (both the checked picture) and ":disabled", each for a given
// picture.
QString ToolButtonImageStyleSheet(UINT nNormalId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId);

// The groove (always), the handle at its picture's pixel size, and the
// add-page and sub-page pictures, each of the latter set to zero width
// (horizontal) or height (vertical) when not given.
QString SliderPartsImageStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nAddPageId, UINT nSubPageId,
                                   int nHorizontal);

// The handle's ":hover", ":checked" and ":pressed" (both the checked
// picture) and ":disabled" rules, each for a given picture.
QString SliderHandleImageStyleSheet(UINT nCheckedId, UINT nHoverId, UINT nDisabledId, int nHorizontal);

// A whole slider: its parts without page pictures and its handle states,
// always with the horizontal selectors.
QString SliderImageStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId, UINT nDisabledId);

} // namespace ov
