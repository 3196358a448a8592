#pragma once

// The bindings of a generated form class F: OVQtUIImpl for form panels and
// OVQtDialogUIImpl for dialogs. Each owns one F object, value-initialised
// (its widget members are null until setupUi runs) and destroyed with the
// binding; the form's widgets belong to the host widget.
//
// GUI thread only.

#include "QtKit/Dialogs/OVQtUI.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QWidget>

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace ov {

namespace detail {

// Runs the form's setupUi on the host, which must be of the class the form
// was designed on.
template <typename Form, typename Generated, typename Host>
void RunSetupUi(Form& form, void (Generated::*setup)(Host*), QWidget* host)
{
    auto* typedHost = qobject_cast<Host*>(host);
    if (typedHost == nullptr)
        throw std::invalid_argument("the form's host widget is of another class");
    (form.*setup)(typedHost);
}

// Whether the form has a button box member named buttonBox.
template <typename Form, typename = void>
struct HasButtonBox : std::false_type {};
template <typename Form>
struct HasButtonBox<Form, std::void_t<decltype(std::declval<Form&>().buttonBox)>> : std::true_type {};

} // namespace detail

template <typename Form>
class OVQtUIImplBase {
public:
    OVQtUIImplBase() : m_pForm(std::make_unique<Form>()) {}
    virtual ~OVQtUIImplBase() = default;

    OVQtUIImplBase(const OVQtUIImplBase&) = delete;
    OVQtUIImplBase& operator=(const OVQtUIImplBase&) = delete;

    Form& form() { return *m_pForm; }
    const Form& form() const { return *m_pForm; }

protected:
    std::unique_ptr<Form> m_pForm;
};

template <typename Form>
class OVQtUIImpl : public OVQtUI, public OVQtUIImplBase<Form> {
public:
    void setupUi(QWidget* host) override { detail::RunSetupUi(*this->m_pForm, &Form::setupUi, host); }
    void* GetForm() override { return this->m_pForm.get(); }
    const void* GetForm() const override { return this->m_pForm.get(); }
};

template <typename Form>
class OVQtDialogUIImpl : public OVQtDialogUI, public OVQtUIImplBase<Form> {
public:
    void setupUi(QWidget* host) override { detail::RunSetupUi(*this->m_pForm, &Form::setupUi, host); }
    void* GetForm() override { return this->m_pForm.get(); }
    const void* GetForm() const override { return this->m_pForm.get(); }
    QDialogButtonBox* GetButtonBox() const override
    {
        if constexpr (detail::HasButtonBox<Form>::value)
            return this->m_pForm->buttonBox;
        else
            return nullptr;
    }
};

} // namespace ov
