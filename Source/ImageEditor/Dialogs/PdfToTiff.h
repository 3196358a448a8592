#pragma once

// Turning a PDF file into a multi-page grey TIFF file that the page-image
// code can open, through the converter program "pdf2img64" run as a child
// process (the program does not read PDF itself). GUI thread only.

#include <QString>

namespace ov {

class CString;

// Converts the PDF at `pdfPath` into the TIFF at `tiffPath` (UTF-8 paths).
// When the TIFF exists already the user chooses between converting again
// (the old file is deleted first), using it as it is, and Cancel. The
// conversion runs as a progress task (RunImageTask) beside a notice of the
// two paths; a failure is reported to the user ("PDF to Tiff conversion
// failed.") and leaves no TIFF. True when the TIFF path holds the pages to
// open.
bool ConvertPdfToTiff(const CString& pdfPath, const CString& tiffPath);

// The folder holding the converter: the application's folder unless set
// (an empty folder puts the application's back).
void SetPdfConverterFolder(const QString& folder);
QString PdfConverterFolder();

} // namespace ov
