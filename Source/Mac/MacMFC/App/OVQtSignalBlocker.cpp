#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtCore/QObject>

namespace ov {

namespace {

// The kit's spin box, known here by its meta-object class name only.
bool IsSpinBoxChild(const QObject* object)
{
    const QObject* parent = object->parent();
    return parent != nullptr && parent->inherits("ov::OVQtSpinBox");
}

} // namespace

OVQtSignalBlocker::OVQtSignalBlocker(QObject* object)
{
    Block(object);
}

OVQtSignalBlocker::OVQtSignalBlocker(std::initializer_list<QObject*> objects)
{
    m_blocked.reserve(objects.size());
    for (QObject* object : objects)
        Block(object);
}

OVQtSignalBlocker::OVQtSignalBlocker(const std::vector<QObject*>& objects)
{
    m_blocked.reserve(objects.size());
    for (QObject* object : objects)
        Block(object);
}

OVQtSignalBlocker::~OVQtSignalBlocker()
{
    // Latest first, so an object listed twice ends as it was before.
    for (auto entry = m_blocked.rbegin(); entry != m_blocked.rend(); ++entry) {
        if (entry->object != nullptr)
            entry->object->blockSignals(entry->wasBlocked);
    }
}

void OVQtSignalBlocker::Block(QObject* object)
{
    if (object == nullptr || IsSpinBoxChild(object))
        return;
    m_blocked.push_back(TBlocked{object, object->blockSignals(true)});
}

} // namespace ov
