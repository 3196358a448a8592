#pragma once

// CDialogFactoryRegistry: the process-wide table of dialog widget factories.
// Every dialog class registers, in its constructor, the function that builds
// its Qt dialog under a fresh dialog id (CDialog::RegisterWidgetFactory), and
// its destructor removes it again; CDialog::DoModal and CDialog::Create call
// the factory of the dialog's id. Ids are handed out from 1 upwards and never
// again, so an id of a destroyed dialog finds no factory.
//
// GUI thread only: the table and its counter are used without locks.

#include <functional>
#include <unordered_map>

class QWidget;

namespace ov {

// Builds the dialog's Qt widget (an OVQtDialog holding its form) for the
// dialog id; the caller owns the widget. Null when it cannot be built.
using DialogWidgetFactory = std::function<QWidget*(int nDialogId)>;

class CDialogFactoryRegistry {
public:
    // The registry, created on first use.
    static CDialogFactoryRegistry& Get();

    CDialogFactoryRegistry(const CDialogFactoryRegistry&) = delete;
    CDialogFactoryRegistry& operator=(const CDialogFactoryRegistry&) = delete;

    // Stores the factory under the next id and returns that id.
    int Register(DialogWidgetFactory factory);
    // The factory of the id; null when none is registered under it.
    const DialogWidgetFactory* Find(int nDialogId) const;
    // Forgets the factory of the id (nothing for an unknown id).
    void Unregister(int nDialogId);

private:
    CDialogFactoryRegistry() = default;

    int m_nNextId = 1;
    std::unordered_map<int, DialogWidgetFactory> m_factories;
};

} // namespace ov
