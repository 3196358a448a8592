/*
 * Implements run-time type checks and object creation over static class records linked by base
 * pointers. An object supplies its record through the virtual GetRuntimeClass, and IsDerivedFrom
 * walks from there to the null base that ends the chain. IsKindOf and AfxDynamicDownCast both rest
 * on that walk.
 */
#include "Mac/MacMFC/Object.h"

#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/Archive.h"
#include "Mac/MacMFC/IO/File.h"
#include "Mac/MacMFC/Try.h"

namespace ov {

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), kNoSchema,
                                             nullptr, nullptr};

// Although pure virtual, the destructor needs a body because every derived destructor calls it.
CObject::~CObject() = default;

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsView() const
{
    return FALSE;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (pBaseClass == nullptr)
        return FALSE;
    for (const CRuntimeClass* pClass = this; pClass != nullptr; pClass = pClass->m_pBaseClass) {
        // Records are compared by address, not by name, so two classes with equal names stay
        // distinct.
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    constexpr WORD kLongestClassName = 64;
    if (pwSchemaNum == nullptr)
        return nullptr;
    if (!ar.IsLoading()) {
        const CString name = ar.GetFile() != nullptr ? ar.GetFile()->GetFilePath() : CString();
        AfxThrowArchiveException(CArchiveException::writeOnly, name);
    }
    WORD schema = 0;
    WORD length = 0;
    ar >> schema >> length;
    *pwSchemaNum = schema;
    // The name is read only to move the archive past it; a length of 63 is consumed, while 64
    // leaves the position just after the length field.
    if (length < kLongestClassName) {
        char name[kLongestClassName];
        if (ar.Read(name, length) != length)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    CObject* pObject = nullptr;
    TRY
    {
        pObject = (*m_pfnCreateObject)();
    }
    // A failed construction becomes null, the same answer as a class without a creation function.
    CATCH_ALL(e)
    {
        pObject = nullptr;
    }
    END_CATCH_ALL
    return pObject;
}

CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject)
{
    if (pObject != nullptr && pObject->IsKindOf(pClass))
        return pObject;
    return nullptr;
}

} // namespace ov
