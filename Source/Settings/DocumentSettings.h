#pragma once

// The document settings schema: the option set of every score document
// (text fonts, part names and measure numbers, clefs, lyrics, page numbers,
// playback interpretation), also run last on the application's option set,
// where its items are the program-wide defaults of new documents.

namespace ov {

class IPropertiesOwner;

// Defines the pages "Text symbols", then (DefineDocumentLayoutSettings)
// "Systems", "Score symbols" and "Page numbers", then "Playback" on the
// option set the caller has begun.
void DefineDocumentSettings(IPropertiesOwner& owner);
void DefineDocumentLayoutSettings(IPropertiesOwner& owner);

// Defines the document's value set's items on the value set the caller has
// begun.
void DefineDocumentValues(IPropertiesOwner& owner);

} // namespace ov
