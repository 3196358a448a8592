#pragma once

// CRecogItem: one entry of a recognition page list. A page entry names a
// page (1-based) of a TIFF or bitmap file; a header entry (page 0) carries
// no page but a list of its own and stands for a part of the score (the
// first entry of a run stands for the whole run), its file name holding the
// part's name. The item holds its page in three page-image holders: the
// page as loaded, and the black-and-white and grey copies that recognition
// reads. Owned by its list; one thread at a time (the GUI thread while the
// list is prepared, a recognition worker for its own page).

#include "ImageEditor/Files/Gear.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/PageBinarization.h"
#include "Recognition/PageScaling.h"
#include "Recognition/ocr/OVPix.h"

#include <memory>

namespace ov {

class CRecogList;
struct ImageRecord;

class CRecogItem {
public:
    // A page entry without a list, a header entry with one (taken over).
    CRecogItem(const CString& fileName, int page, std::unique_ptr<CRecogList> partList = nullptr);
    ~CRecogItem();
    CRecogItem(const CRecogItem&) = delete;
    CRecogItem& operator=(const CRecogItem&) = delete;

    const CString& GetFileName() const { return m_fileName; }
    int GetPage() const { return m_nPage; }
    CRecogList* GetPartList() const { return m_pPartList.get(); }
    bool IsHeader() const { return m_pPartList != nullptr; }

    // Loads the page into the holders; nothing to do when the split copies
    // are there already. The page is loaded as stored into the source
    // holder; with split a black-and-white page moves into the
    // black-and-white holder and the grey holder gets an 8-bit copy of it,
    // while a grey page (a colour page made grey first) moves into the grey
    // holder and the black-and-white holder gets a copy binarised at the
    // threshold its levels suggest, without asking (a page whose staves
    // are too small or too large to read, or turned, is scaled and turned
    // first); then the OCR picture is made of the grey page, or of the
    // black-and-white page where that is what was loaded. False for a
    // header entry, a file or page that cannot be read, a page of 2 to 7
    // bits, a page whose staves are too small to read, or a split or OCR
    // picture that fails; the reason is then kept for the thread
    // (GetPageFileFault).
    bool LoadPage(bool split);
    // The loaded page: the black-and-white copy, else the page as loaded;
    // null when nothing is loaded.
    const ImageRecord* GetLoadedPage() const;

    // The page as the Tesseract engine reads it (scaled and turned with the
    // page); empty when it could not be made.
    const OVPix& GetOcrPicture() const { return m_ocrPicture; }

    CGear& GetSourceHolder() { return m_source; }
    CGear& GetBilevelHolder() { return m_bilevel; }
    CGear& GetGreyHolder() { return m_grey; }

private:
    void FreeImages();
    bool LoadSourcePage();
    // The source holder's page moved into the holder, the source emptied.
    void MoveSourceInto(CGear& holder);
    bool SplitSourcePage();
    bool MakeGreyOfBilevel();
    // The black-and-white holder made anew from the grey holder.
    EPageBinarization SplitGreyPage();
    // The scale and turn the black-and-white page is read at; false, with
    // the reason noted, when its staves are too small to read.
    bool MeasureForReading(SPageTransform& transform) const;

    CString m_fileName;
    CGear m_source;
    CGear m_bilevel;
    CGear m_grey;
    OVPix m_ocrPicture;
    int m_nPage = 0;
    std::unique_ptr<CRecogList> m_pPartList;
};

} // namespace ov
