/*
 * Changes a part's numbered parameter, its name or its page templates, with one operation class
 * for each. All three follow one pattern: the public constructor reads the old value from the live
 * part and captures the part's path, Apply finds the part and writes the new value, and the
 * inverse is built by a second constructor with the two values exchanged. The operation must
 * therefore be created before the part is changed.
 */
#include "Score/ModelOperations/PartOperations.h"

#include "Score/Parts/Part.h"

namespace ov {

COpPartParam::COpPartParam(CPart& part, int number, int value)
    : CScoreAtomOperation(0u), m_number(number), m_value(value), m_oldValue(part.GetParam(number))
{
    CapturePart(&part, Path());
}

COpPartParam::COpPartParam(int number, int value, int oldValue)
    : CScoreAtomOperation(0u), m_number(number), m_value(value), m_oldValue(oldValue)
{
}

std::unique_ptr<CAtomOperation> COpPartParam::CreateAtomInverse() const
{
    // A change from 3 to 7 holds value 7 and old value 3; its inverse holds value 3 and old value
    // 7, so inverting twice gives the first change again.
    std::unique_ptr<COpPartParam> inverse(new COpPartParam(m_number, m_oldValue, m_value));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpPartParam::Apply()
{
    // Right after construction the captured pointer is used as it is; once ForgetTargets has run,
    // or in an inverse, the part is looked up by id.
    CPart* part = ResolveTargets() ? Path().GetPart() : nullptr;
    if (part == nullptr)
        return false;
    part->ApplyParam(m_number, m_value);
    return true;
}

COpPartName::COpPartName(CPart& part, const CString& name)
    : CScoreAtomOperation(0u), m_name(name), m_oldName(part.GetName())
{
    CapturePart(&part, Path());
}

COpPartName::COpPartName(const CString& name, const CString& oldName)
    : CScoreAtomOperation(0u), m_name(name), m_oldName(oldName)
{
}

std::unique_ptr<CAtomOperation> COpPartName::CreateAtomInverse() const
{
    // This constructor captures no part, so CopyPathInto has to supply the path and the score.
    std::unique_ptr<COpPartName> inverse(new COpPartName(m_oldName, m_name));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpPartName::Apply()
{
    CPart* part = ResolveTargets() ? Path().GetPart() : nullptr;
    if (part == nullptr)
        return false;
    part->SetNameDirect(m_name);
    return true;
}

COpPartPageTemplates::COpPartPageTemplates(CPart& part, const CPageTemplateList& templates)
    : CScoreAtomOperation(0u), m_templates(templates), m_oldTemplates(part.GetPageTemplates())
{
    CapturePart(&part, Path());
}

COpPartPageTemplates::COpPartPageTemplates(const CPageTemplateList& templates, const CPageTemplateList& oldTemplates)
    : CScoreAtomOperation(0u), m_templates(templates), m_oldTemplates(oldTemplates)
{
}

std::unique_ptr<CAtomOperation> COpPartPageTemplates::CreateAtomInverse() const
{
    std::unique_ptr<COpPartPageTemplates> inverse(new COpPartPageTemplates(m_oldTemplates, m_templates));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpPartPageTemplates::Apply()
{
    CPart* part = ResolveTargets() ? Path().GetPart() : nullptr;
    if (part == nullptr)
        return false;
    // Replaces the whole list rather than merging into it, which is why the old list is kept
    // complete for the inverse.
    part->GetPageTemplates() = m_templates;
    return true;
}

} // namespace ov
