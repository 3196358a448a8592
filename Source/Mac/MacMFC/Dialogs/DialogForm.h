#pragma once

// What a dialog object needs of the Qt dialog its factory builds. The Qt
// dialog (OVQtDialog) belongs to the Qt kit, which builds on the framework,
// so the framework sees it only through this interface. GUI thread only.

class QDialogButtonBox;

namespace ov {

class IDialogForm {
public:
    // The button box of the dialog's Designer form; null when the form has
    // none.
    virtual QDialogButtonBox* GetFormButtonBox() const = 0;

protected:
    ~IDialogForm() = default;
};

} // namespace ov
