#pragma once

// The undoable changes of a part's own settings: one numbered parameter
// (COpPartParam), the name (COpPartName) and the page templates
// (COpPartPageTemplates). Each keeps the value it replaces, read from the
// live part when it is made, and its inverse puts that value back.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/Parts/PageTemplateList.h"

namespace ov {

class CPart;

class COpPartParam final : public CScoreAtomOperation {
public:
    COpPartParam(CPart& part, int number, int value);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CPart::ApplyParam with the new value.
    bool Apply() override;

private:
    COpPartParam(int number, int value, int oldValue);

    int m_number;
    int m_value;
    int m_oldValue;
};

class COpPartName final : public CScoreAtomOperation {
public:
    COpPartName(CPart& part, const CString& name);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpPartName(const CString& name, const CString& oldName);

    CString m_name;
    CString m_oldName;
};

class COpPartPageTemplates final : public CScoreAtomOperation {
public:
    COpPartPageTemplates(CPart& part, const CPageTemplateList& templates);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpPartPageTemplates(const CPageTemplateList& templates, const CPageTemplateList& oldTemplates);

    CPageTemplateList m_templates;
    CPageTemplateList m_oldTemplates;
};

} // namespace ov
