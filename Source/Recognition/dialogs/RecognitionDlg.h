#pragma once

// CRecognitionDlg: "Begin Recognition" (dialog 11007), where the user puts
// together the pages to recognise and sets the recognition options. Every
// page of each image file added is one entry of the page list (a PDF file is
// converted into a TIFF file beside it first, or handed to the image
// editor); entries can be removed, moved, and merged into one multi-page
// TIFF file. The options are application settings that the recognition
// pipeline reads; the dialog loads them when it opens and saves them when
// it closes through OK or Cancel.
//
// Ownership: the dialog owns each entry's item while the entry exists. OK
// hands a score-part header item and then every page item, in list order,
// to the output list (the caller's, set before DoModal); every other ending
// deletes them. GUI thread only.

#include "ImageEditor/Files/PreviewWnd.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <memory>
#include <vector>

class QTabWidget;

namespace ov {

class CRecogItem;
class CRecogList;

class CRecognitionDlg : public CDialog {
    DECLARE_DYNAMIC(CRecognitionDlg)
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 11007 };

    // Controls.
    static constexpr int kIdAddFiles = 1024;
    static constexpr int kIdRemoveFiles = 1025;
    static constexpr int kIdMoveUp = 1026;
    static constexpr int kIdMoveDown = 1027;
    static constexpr int kIdSaveAs = 1028;
    static constexpr int kIdGroupToScorePart = 1029;
    static constexpr int kIdText = 1041;
    static constexpr int kIdSuppressFingerings = 1042;
    static constexpr int kIdTuplets = 1043;
    static constexpr int kIdHymnalFonts = 1046;
    static constexpr int kIdPedals = 1048;
    static constexpr int kIdBowings = 1049;
    static constexpr int kIdLyrics = 1051;
    static constexpr int kIdOssias = 1055;
    static constexpr int kIdPreview = 1088;
    static constexpr int kIdPageList = 1120;
    static constexpr int kIdVoices = 1138;
    static constexpr int kIdLinking = 1139;
    static constexpr int kIdFretboard = 1140;
    static constexpr int kIdOcrEngine = 1141;
    static constexpr int kIdNonstandardStaff = 1158;
    static constexpr int kIdTabs = 1167;
    static constexpr int kIdFretboardLabel = 1173;
    static constexpr int kIdDictionary = 2123;
    static constexpr int kIdTriplets = 2127;
    static constexpr int kIdSuppressLyrics = 2144;
    static constexpr int kIdSuppressChords = 2145;
    static constexpr int kIdConvert4LineStaff = 2192;

    // Settings of the dialog's own (the recognition options' ids are in
    // RecognitionOptions.h).
    static constexpr unsigned kSettingAddFilesFolder = 269; // string
    static constexpr unsigned kSettingPdfToImageEditor = 544;
    static constexpr unsigned kSettingAskPdfToImageEditor = 545;

    // The first selected entries UpdateControls and the handlers look at.
    static constexpr int kMaxSelection = 128;

    explicit CRecognitionDlg(CWnd* pParentWnd = nullptr);
    // Deletes the items of entries still listed (the dialog ended without
    // OK, or its window was destroyed without ending).
    ~CRecognitionDlg() override;

    // The caller's list that OK fills (not owned); set before DoModal.
    void SetOutputList(CRecogList* list) { m_pOutputList = list; }

    // Sort style on the page list, options loaded, "Options" tab, preview
    // and "Group to Score-Part..." hidden, the pending recognition file
    // added. TRUE.
    BOOL OnInitDialog() override;
    // Nothing on an empty list; else the header item and the pages go to
    // the output list, the options are saved and the dialog ends with 1.
    void OnOK() override;
    // The items are deleted, the options saved, and the dialog ends with 2.
    void OnCancel() override;

    // The enable state of the buttons and option controls.
    void UpdateControls();
    // Options from the settings into the controls (load) or back (save).
    void ExchangeOptions(bool save);
    // Lists every page of the file (a PDF converted first) in sorted order;
    // the number of entries added. A PDF handed to the image editor ends
    // the dialog with 2 and adds nothing.
    int AddFile(const CString& path);
    // Swaps the texts and items of two entries; false when a < 0 or b is
    // not below the entry count.
    bool SwapEntries(int a, int b);

    // Control handlers.
    virtual void OnAddFiles();
    virtual void OnRemoveFiles();
    virtual void OnMoveUp();
    virtual void OnMoveDown();
    // Merges every listed page into one multi-page TIFF file and lists the
    // new file's pages instead (see RecognitionDlgSaveAs.cpp).
    virtual void OnSaveAs();
    // "Group to Score-Part...": with only single pages selected, asks for
    // a part name (the first entry's text up to its last ".") and replaces
    // the selected entries by one header entry "PART: " + name holding
    // them (see RecognitionDlgGroup.cpp). The form keeps the button hidden.
    virtual void OnGroupToScorePart();
    // Shows the single selected entry's page: 0, or -1 when not exactly one
    // entry is selected.
    virtual LRESULT OnPreviewEntry();
    virtual void OnSelChange();
    virtual void OnOptionClicked();
    // Shows or hides the preview for the current tab; 0.
    virtual LRESULT OnTabChanged();

    // An entry's text: the file-name part, with " p %2d" and the page for
    // a file of more than one page.
    static CString EntryText(const CString& path, int page, int pageCount);

    CListBox m_pageList;
    CPreviewWnd m_preview;
    CStatic m_fretboardLabel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The first selected rows in ascending order, at most kMaxSelection.
    std::vector<int> SelectedRows() const;
    CRecogItem* ItemAt(int row) const;
    // Adds an entry (sorted) with its item, which the dialog keeps.
    void AddEntry(const CString& text, std::unique_ptr<CRecogItem> item);
    // Removes the entry and deletes its item.
    void DeleteEntry(int row);
    // Empties the page list and deletes every item.
    void DeleteAllEntries();
    // Takes the item out of the dialog's keeping.
    std::unique_ptr<CRecogItem> TakeItem(CRecogItem* item);
    // Shows the entry's page in the preview, or clears it for none.
    void ShowEntryPage(int row);
    // Opens the converted TIFF in the image editor and ends the dialog.
    void HandOverToImageEditor(const CString& tiffPath);
    QTabWidget* TabWidget();
    bool IsTabPreview();

    CRecogList* m_pOutputList = nullptr;
    std::vector<std::unique_ptr<CRecogItem>> m_items;
    // Set once the dialog ended from inside AddFile: what remains of a
    // batch of files is not added.
    bool m_bHandedOver = false;
};

} // namespace ov
