#pragma once

// CPart: one separately formatted part of a score (kind 'part'), in the
// score's list of parts, which owns it and keeps its index. The part owns
// its grid (a CSystemManager of staves, columns and measures, made when the
// part joins a score), its name, its header settings, its page templates and
// the list of scanned page images its pages show.
//
// The implementation is split: Part.cpp (joining, settings, the grid's
// passes), PartFile.cpp (the 'part' record and the part's records).
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Mac/MacMFC/String.h"
#include "Score/PageTemplateList.h"
#include "Score/ScoreObject.h"

#include <memory>
#include <vector>

namespace ov {

class CENFWriter;
class CScore;
class CSystemManager;
class IPageList;

// A scanned page image shown behind one page: the image file and the page
// in it (counted from 0). An empty path is an empty entry.
struct SPageImageRef {
    CString path;
    int pageInFile = 0;
};

class CPart : public CScoreObject {
public:
    // Header values, the part's numbered parameters 0 to 3.
    enum EParam {
        kFirstHeader = 0, // reserves 4572 layout units atop the first page
        kSecondHeader = 1, // reserves 3048 more
        kFirstHeaderOffset = 2,
        kSecondHeaderOffset = 3,
    };
    static constexpr int kFirstHeaderSpace = 4572;
    static constexpr int kSecondHeaderSpace = 3048;

    // An empty part without a grid.
    explicit CPart(DWORD id);
    // Deletes the grid.
    ~CPart() override;

    // Belongs to the score (which keeps the part's index); a part without a
    // grid gets one with a slot for every staff and column its record lists.
    void JoinScore(CScore* score);
    // Belongs to the score with a new grid of one staff and one column.
    void AttachNew(CScore* score);
    // Belongs to the score with a grid of one staff and one column of width
    // 10668 with one measure, under the given ids.
    void AttachNewWithIds(CScore* score, DWORD staffId, DWORD systemId, DWORD measureId, DWORD leftBarlineId,
                          DWORD rightBarlineId);
    // Joins the score without touching the grid.
    void AttachToScore(CScore* score) { m_pScore = score; }
    CScore* GetScore() const { return m_pScore; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    // The grid, or none before the part joins a score.
    CSystemManager* GetSystemManager() const { return m_pManager.get(); }

    // 0 and 1 the header flags, 2 and 3 the offsets; 0 for other numbers.
    int GetParam(int param) const;
    // Flags are stored as 0 or 1; other numbers change nothing.
    void ApplyParam(int param, int value);
    const CString& GetName() const { return m_name; }
    void SetNameDirect(const CString& name) { m_name = name; }
    CPageTemplateList& GetPageTemplates() { return m_pageTemplates; }
    const CPageTemplateList& GetPageTemplates() const { return m_pageTemplates; }
    const std::vector<SPageImageRef>& GetPageImages() const { return m_pageImages; }
    // Grows the list with empty entries up to the index and sets the entry.
    void SetPageImageRef(int index, const SPageImageRef& image);

    // Lays the part out into its pages with its page templates; the long
    // view puts every column on one line.
    void LayoutPass(IPageList& pages, bool longView);

    // Passes the flag on to the part's columns and staves.
    void SetIncluded(bool included) override;
    // Asks every column and staff; included when any answered true.
    bool IncludeIfSelected() override;
    // Reads the 'part' body: the staff ids become row 0, the column ids row
    // 1.
    void ReadBody(CENFReader& reader) override;
    // Places a listed staff or column at its index of the grid.
    void ResolveReference(CScoreObject* object) override;
    // Numbers the bars.
    void SortChildren() override;
    // The grid's objects, then the part.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;

    // The part's records: its own, then its staves with their span data,
    // then its columns with their measures and barlines. With includedOnly
    // every staff, column, measure and barline is still written; chunks,
    // span data and signatures only when included.
    void WriteRecords(CENFWriter& writer, bool includedOnly) const;

private:
    void MakeGrid();

    CScore* m_pScore = nullptr;
    std::unique_ptr<CSystemManager> m_pManager;
    int m_index = -1;
    CString m_name;
    BYTE m_firstHeader = 0;
    BYTE m_secondHeader = 0;
    int m_firstHeaderOffset = 0;
    int m_secondHeaderOffset = 0;
    CPageTemplateList m_pageTemplates;
    std::vector<SPageImageRef> m_pageImages;
};

} // namespace ov
