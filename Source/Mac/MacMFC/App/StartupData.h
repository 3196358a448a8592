#pragma once

// Plain data that the program's subsystems read, with the values it holds
// from start-up on: each is made on first use and lives to the end of the
// process, so every reader sees its start-up value however early it asks.
// GUI thread only; no lock.

#include "Mac/MacMFC/Collections/Array.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Size.h"

#include <array>

namespace ov {

// The window styles of the user-interface kit's window style, in order:
// 2, 16, 4, 8, 128, 32, 64.
CArray<int, int>& AfxWindowStyleTable();

// A shared empty text.
const CString& AfxEmptyString();

// The language code of the user interface: "eng" until a language is
// chosen.
CString& AfxLanguageCode();

// One insertion tool of the score page view, named by its command id. The
// palette manager adds the tool's state to the record; at start-up only
// the id is set.
struct InsertionToolRecord {
    UINT nCommandID;
};

// The insertion tools, in order: 16528 (metronome mark), 16436, 16574,
// 16575, 16504 and 16505.
CArray<InsertionToolRecord>& AfxInsertionToolList();

// The text tables of the expression dialog and of the instrument-template
// dialog: 128 texts each, all empty at start-up.
std::array<CString, 128>& AfxExpressionTexts();
std::array<CString, 128>& AfxInstrumentTemplateTexts();

// The tool-button sizes: (68, 30), (44, 44), (30, 30) and (30, 45).
const std::array<CSize, 4>& AfxToolButtonSizes();

} // namespace ov
