#pragma once

// OVQtFormWidgetBase: the part of a widget that owns its form binding. The
// binding is built on the host widget at construction; the form object goes
// with the binding when the widget is destroyed, the form's widgets with
// the widget (they are its children).
//
// GUI thread only.

#include "QtKit/Dialogs/OVQtUIImpl.h"

#include <memory>

class QWidget;

namespace ov {

class OVQtFormWidgetBase {
public:
    // Takes the binding and builds its form on the host. When that throws,
    // the binding is deleted and the exception passes on.
    OVQtFormWidgetBase(OVQtUI* binding, QWidget* host);
    virtual ~OVQtFormWidgetBase();

    OVQtFormWidgetBase(const OVQtFormWidgetBase&) = delete;
    OVQtFormWidgetBase& operator=(const OVQtFormWidgetBase&) = delete;

    OVQtUI* GetUI() { return m_pUI.get(); }
    const OVQtUI* GetUI() const { return m_pUI.get(); }

    // The form object when the binding is one of the form class Form, else
    // null.
    template <typename Form>
    Form* GetFormAs()
    {
        auto* typed = dynamic_cast<OVQtUIImplBase<Form>*>(m_pUI.get());
        return typed != nullptr ? &typed->form() : nullptr;
    }

private:
    std::unique_ptr<OVQtUI> m_pUI;
};

} // namespace ov
