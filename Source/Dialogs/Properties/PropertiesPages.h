#pragma once

// The page widgets of the Properties dialog, by page id (the string id of
// the page's title). Each settings page registers the function that builds
// its widget; the dialog builds the pages its option set lists whenever it
// opens. A page is a plain widget built from its own form with no parent,
// whose controls carry the setting ids (SetControlID); it neither reads nor
// writes settings. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <functional>

class QWidget;

namespace ov {

class CDialogPropertiesManager;

// Builds a page; the caller owns the widget.
using PropertiesPageFactory = std::function<QWidget*(CDialogPropertiesManager& dialog)>;

// Registers (or, with an empty function, removes) the page of the id.
void RegisterPropertiesPage(UINT pageId, PropertiesPageFactory factory);
// A new widget of the page; null when no page is registered under the id.
QWidget* BuildPropertiesPage(UINT pageId, CDialogPropertiesManager& dialog);

// Makes the settings store run the Properties dialog (SetPropertiesDialogRunner);
// the program calls it once while it starts.
void RegisterPropertiesDialog();

// Registers every settings page built so far under its page id; the
// program calls it once while it starts.
void RegisterSettingsPages();

} // namespace ov
