#pragma once

// CObject, the root of the framework's classes, and CRuntimeClass, the static
// record each class that declares one carries: its name, size, schema,
// creation function and base. The records are constant data, complete before
// main runs, and safe to read from any thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CArchive;
class CObject;

// Schema of every class that is not serialised by version.
constexpr UINT kNoSchema = 0xFFFF;

struct CRuntimeClass {
    const char* m_lpszClassName;     // without namespace: "CObject", "CWnd"
    int m_nObjectSize;
    UINT m_wSchema;                  // kNoSchema, or 0 for the serialisable classes
    CObject* (*m_pfnCreateObject)(); // null unless the class is dynamically creatable
    const CRuntimeClass* m_pBaseClass; // null for CObject

    // A new instance on the heap, owned by the caller; null when the class
    // has no creation function or its construction raised a CException
    // (which is deleted here).
    CObject* CreateObject() const;

    // Whether this record is the given one or one of its bases; FALSE for null.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Reads a class stored by name: its 16-bit schema into *pwSchemaNum, a
    // 16-bit name length and, below 64, that many bytes of name. A class
    // stored by name is never resolved, so the answer is always null (the
    // reader treats it as an unknown class); null at once without
    // pwSchemaNum. A storing archive raises CArchiveException writeOnly.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = 0;
    // Does nothing here; serialisable classes override it.
    virtual void Serialize(CArchive& ar);
    // TRUE only for views.
    virtual BOOL IsView() const;

    // Whether the object's class is the given one or derives from it;
    // FALSE for null.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The object when it is not null and of the class (or derived), else null.
CObject* AfxDynamicDownCast(const CRuntimeClass* pClass, CObject* pObject);

} // namespace ov

// The record of a class, by its unqualified name.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                    \
public:                                                                \
    static const ::ov::CRuntimeClass class##class_name;                \
    const ::ov::CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                  \
    DECLARE_DYNAMIC(class_name)                                        \
    static ::ov::CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define OV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew) \
    const ::ov::CRuntimeClass class_name::class##class_name = {              \
        #class_name, static_cast<int>(sizeof(class_name)), schema, pfnNew,   \
        RUNTIME_CLASS(base_class_name)};                                     \
    const ::ov::CRuntimeClass* class_name::GetRuntimeClass() const           \
    {                                                                        \
        return RUNTIME_CLASS(class_name);                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    OV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, ::ov::kNoSchema, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                        \
    ::ov::CObject* class_name::CreateObject() { return new class_name; }        \
    OV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, ::ov::kNoSchema,     \
                              &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                   \
    ::ov::CObject* class_name::CreateObject() { return new class_name; }        \
    OV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema,              \
                              &class_name::CreateObject)
