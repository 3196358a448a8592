/*
 * Stores the binding before building the form; without a binding the host stays bare.
 */
#include "QtKit/Dialogs/OVQtFormWidgetBase.h"

namespace ov {

OVQtFormWidgetBase::OVQtFormWidgetBase(OVQtUI* binding, QWidget* host) : m_pUI(binding)
{
    if (m_pUI != nullptr)
        m_pUI->setupUi(host);
}

OVQtFormWidgetBase::~OVQtFormWidgetBase() = default;

} // namespace ov
