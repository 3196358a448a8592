#pragma once

// Dialog classes of the dialog tests: a Qt dialog that shows the exchange
// form the way the kit's dialog does (accept and reject do nothing), and a
// dialog object over it whose data exchange each test supplies.

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/Dialogs/DialogForm.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_ExchangeForm.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <utility>

namespace ov {
namespace test {

// Control ids of the exchange form.
enum ExchangeFormId : int {
    kIdIntEdit = 1001,
    kIdDoubleEdit = 1002,
    kIdTextEdit = 1003,
    kIdLabel = 1004,
    kIdCheckBox = 1005,
    kIdRadioA = 1006,
    kIdRadioB = 1007,
    kIdComboBox = 1008,
    kIdEditCombo = 1009,
    kIdSlider = 1010,
    kIdScrollBar = 1011,
    kIdGroupRadio = 1012,
    kIdGroupBox = 1013,
    kIdPushButton = 1014,
};

class CExchangeFormDialog : public QDialog, public IDialogForm {
public:
    explicit CExchangeFormDialog(QWidget* parent) : QDialog(parent)
    {
        m_ui.setupUi(this);
        SetControlID(m_ui.intEdit, kIdIntEdit, 0);
        SetControlID(m_ui.doubleEdit, kIdDoubleEdit, 0);
        SetControlID(m_ui.textEdit, kIdTextEdit, 0);
        SetControlID(m_ui.label, kIdLabel, 0);
        SetControlID(m_ui.checkBox, kIdCheckBox, 0);
        SetControlID(m_ui.radioA, kIdRadioA, 0);
        SetControlID(m_ui.radioB, kIdRadioB, 0);
        SetControlID(m_ui.comboBox, kIdComboBox, 0);
        SetControlID(m_ui.editCombo, kIdEditCombo, kKindEditComboBox);
        SetControlID(m_ui.slider, kIdSlider, 0);
        SetControlID(m_ui.scrollBar, kIdScrollBar, 0);
        SetControlID(m_ui.group0, kIdGroupRadio, kKindGroupRadioButton);
        SetControlID(m_ui.groupBox, kIdGroupBox, 0);
        SetControlID(m_ui.pushButton, kIdPushButton, 0);
    }

    QDialogButtonBox* GetFormButtonBox() const override { return m_ui.buttonBox; }
    void accept() override {}
    void reject() override {}

    Ui::ExchangeForm m_ui;
};

// A dialog object over the exchange form; each test sets its exchange.
class CExchangeDialog : public CDialog {
public:
    using Exchange = std::function<void(CDataExchange* pDX)>;

    explicit CExchangeDialog(Exchange exchange = {}) : CDialog(4711), m_exchange(std::move(exchange))
    {
        RegisterWidgetFactory([this](int) {
            auto* dialog = new CExchangeFormDialog(nullptr);
            m_pForm = dialog;
            ++m_nBuilt;
            return dialog;
        });
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        if (m_exchange)
            m_exchange(pDX);
    }

    Ui::ExchangeForm& Form() { return m_pForm->m_ui; }

    Exchange m_exchange;
    QPointer<CExchangeFormDialog> m_pForm;
    int m_nBuilt = 0;
};

} // namespace test
} // namespace ov
