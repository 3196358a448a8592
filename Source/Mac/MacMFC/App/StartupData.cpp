/*
 * Holds start-up values in function-local statics, each built when its accessor is first called,
 * so no reader depends on the order in which source files are initialised. The accessors return
 * references to the single shared object, and a change made through a non-const one is seen by
 * later callers.
 */
#include "Mac/MacMFC/App/StartupData.h"

namespace ov {

CArray<int, int>& AfxWindowStyleTable()
{
    static CArray<int, int> table;
    // The initialiser of this second static runs once, so repeated calls don't append the styles
    // again.
    static const bool filled = [] {
        for (int style : {2, 16, 4, 8, 128, 32, 64})
            table.Add(style);
        return true;
    }();
    static_cast<void>(filled);
    return table;
}

const CString& AfxEmptyString()
{
    static const CString empty;
    return empty;
}

CString& AfxLanguageCode()
{
    static CString code("eng");
    return code;
}

CArray<InsertionToolRecord>& AfxInsertionToolList()
{
    static CArray<InsertionToolRecord> list;
    static const bool filled = [] {
        for (UINT id : {16528u, 16436u, 16574u, 16575u, 16504u, 16505u})
            list.Add(InsertionToolRecord{id});
        return true;
    }();
    static_cast<void>(filled);
    return list;
}

std::array<CString, 128>& AfxExpressionTexts()
{
    static std::array<CString, 128> texts;
    return texts;
}

std::array<CString, 128>& AfxInstrumentTemplateTexts()
{
    static std::array<CString, 128> texts;
    return texts;
}

const std::array<CSize, 4>& AfxToolButtonSizes()
{
    static constexpr std::array<CSize, 4> sizes = {CSize(68, 30), CSize(44, 44), CSize(30, 30), CSize(30, 45)};
    return sizes;
}

} // namespace ov
