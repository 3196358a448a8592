#pragma once

// OVQtSignalBlocker: silences the Qt signals of a few objects for one scope,
// so that a value set in code never looks like a user's change to the
// connections that dialogs make. Every value change the control classes make
// runs inside one.
//
// Children of a kit spin box ("ov::OVQtSpinBox": its buddy edit and its line
// edit) are left alone, so text keeps flowing between a spin box and its
// buddy while the spin box itself is silent.
//
// Each object gets back the blocked state it had before, so blockers nest:
// an inner blocker ending leaves an object silent that an outer one (or its
// owner) had silenced. Objects deleted during the scope are skipped. GUI
// thread only.

#include <QtCore/QPointer>

#include <initializer_list>
#include <vector>

class QObject;

namespace ov {

class OVQtSignalBlocker {
public:
    // Null objects are ignored.
    explicit OVQtSignalBlocker(QObject* object);
    explicit OVQtSignalBlocker(std::initializer_list<QObject*> objects);
    explicit OVQtSignalBlocker(const std::vector<QObject*>& objects);
    ~OVQtSignalBlocker();
    OVQtSignalBlocker(const OVQtSignalBlocker&) = delete;
    OVQtSignalBlocker& operator=(const OVQtSignalBlocker&) = delete;

private:
    void Block(QObject* object);

    struct TBlocked {
        QPointer<QObject> object;
        bool wasBlocked;
    };
    std::vector<TBlocked> m_blocked;
};

} // namespace ov
