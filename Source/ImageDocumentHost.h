#pragma once

// CImageDocumentHost: what the application does for page-image documents
// and their windows (IImageDocumentHost): the Task Window, the image tool
// palettes, the line-width button and recognition of an image file. GUI
// thread only.

#include "ImageEditor/Document/ImageDoc.h"

namespace ov {

class CImageDocumentHost : public IImageDocumentHost {
public:
    void ShowPageImageTools() override;
    void CloseTaskWindow() override;
    bool RecognizeFile(const CString& path) override;
    bool PressLineWidthButton(CPoint* point) override;
    void ReleaseLineWidthButton() override;
};

} // namespace ov
