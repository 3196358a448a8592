#pragma once

// The binding between a widget and the Qt Designer form it shows, without
// the widget knowing the form's type. Each form is compiled into a form
// class of namespace Ui (uic), whose setupUi builds the form's widgets and
// layouts on a host widget and keeps one member per named widget; a
// binding owns one such form object (OVQtUIImpl.h).
//
// GUI thread only.

class QDialogButtonBox;
class QWidget;

namespace ov {

class OVQtUI {
public:
    virtual ~OVQtUI() = default;

    // Builds the form on the host widget. Throws std::invalid_argument when
    // the host is not of the form's top-level widget class.
    virtual void setupUi(QWidget* host) = 0;
    // The form object (its type is the binding's form class; OVQtUIImplBase
    // gives it typed).
    virtual void* GetForm() = 0;
    virtual const void* GetForm() const = 0;
};

// The binding of a dialog's form, which also knows the form's button box.
class OVQtDialogUI : public OVQtUI {
public:
    // The form's button box ("buttonBox"); null when the form has none or
    // is not built yet.
    virtual QDialogButtonBox* GetButtonBox() const = 0;
};

} // namespace ov
