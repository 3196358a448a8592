/*
 * Hands out increasing dialog ids and keeps the factories in a hash map by id.
 */
#include "Mac/MacMFC/Dialogs/DialogFactory.h"

#include <utility>

namespace ov {

CDialogFactoryRegistry& CDialogFactoryRegistry::Get()
{
    static CDialogFactoryRegistry registry;
    return registry;
}

int CDialogFactoryRegistry::Register(DialogWidgetFactory factory)
{
    const int nId = m_nNextId++;
    m_factories[nId] = std::move(factory);
    return nId;
}

const DialogWidgetFactory* CDialogFactoryRegistry::Find(int nDialogId) const
{
    const auto entry = m_factories.find(nDialogId);
    // Points into the map: registering other factories leaves it valid, unregistering this id does
    // not.
    return entry != m_factories.end() ? &entry->second : nullptr;
}

void CDialogFactoryRegistry::Unregister(int nDialogId)
{
    m_factories.erase(nDialogId);
}

} // namespace ov
