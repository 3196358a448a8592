#pragma once

// A tiny value model for the operation tests: objects by id, each holding
// one value, created, changed and deleted by fake atoms; the model logs what
// the atoms did, in order.

#include "Score/ModelOperations/AtomOperation.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ov::test {

struct FakeValueModel {
    std::map<DWORD, int> values;
    // Atoms on these ids fail to apply.
    std::set<DWORD> failing;
    std::string log;

    // "1=5 2=0", in id order.
    std::string State() const
    {
        std::string state;
        for (const auto& [id, value] : values)
            state += (state.empty() ? "" : " ") + std::to_string(id) + "=" + std::to_string(value);
        return state;
    }
    void Log(const std::string& entry) { log += (log.empty() ? "" : " ") + entry; }
};

// Sets an object's value; with a merge kind it merges like a drag.
class CFakeSetValue : public CAtomOperation {
public:
    CFakeSetValue(FakeValueModel& model, DWORD id, int oldValue, int newValue, DWORD mergeKind = kMergeNone)
        : m_model(model), m_id(id), m_old(oldValue), m_new(newValue)
    {
        SetMergeKind(mergeKind);
    }

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override
    {
        return std::make_unique<CFakeSetValue>(m_model, m_id, m_new, m_old, GetMergeKind());
    }
    bool Apply() override
    {
        const auto found = m_model.values.find(m_id);
        if (found == m_model.values.end() || m_model.failing.count(m_id) != 0)
            return false;
        found->second = m_new;
        m_model.Log("set" + std::to_string(m_id) + "=" + std::to_string(m_new));
        return true;
    }
    bool CanMerge(const COperation& later) const override
    {
        if (!ContinuesOnSameTarget(later))
            return false;
        return static_cast<const CFakeSetValue&>(later).m_old == m_new;
    }
    void Merge(std::unique_ptr<COperation> later) override { m_new = static_cast<CFakeSetValue&>(*later).m_new; }
    void ForgetTargets() override { ++forgets; }
    void AttachToDocument(IOperationDocument* document) override { attachedTo = document; }
    bool IsSameTarget(const CAtomOperation& other) const override
    {
        const auto* set = dynamic_cast<const CFakeSetValue*>(&other);
        return CAtomOperation::IsSameTarget(other) && set != nullptr && set->m_id == m_id;
    }

    // "set<id>:<old>-><new>"
    std::string Describe() const
    {
        return "set" + std::to_string(m_id) + ":" + std::to_string(m_old) + "->" + std::to_string(m_new);
    }

    int forgets = 0;
    IOperationDocument* attachedTo = nullptr;

private:
    FakeValueModel& m_model;
    DWORD m_id;
    int m_old;
    int m_new;
};

// Creates (or, as the partner, deletes) an object under a pre-assigned id
// with its creation value.
class CFakeCreateDelete : public CAtomOperation {
public:
    CFakeCreateDelete(FakeValueModel& model, bool create, DWORD id, int value)
        : m_model(model), m_create(create), m_id(id), m_value(value)
    {
    }

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override
    {
        return std::make_unique<CFakeCreateDelete>(m_model, !m_create, m_id, m_value);
    }
    bool Apply() override
    {
        const bool exists = m_model.values.count(m_id) != 0;
        if (exists == m_create || m_model.failing.count(m_id) != 0)
            return false;
        if (m_create)
            m_model.values[m_id] = m_value;
        else
            m_model.values.erase(m_id);
        m_model.Log((m_create ? "create" : "delete") + std::to_string(m_id));
        return true;
    }
    void AttachToDocument(IOperationDocument* /*document*/) override {}

private:
    FakeValueModel& m_model;
    bool m_create;
    DWORD m_id;
    int m_value;
};

} // namespace ov::test
