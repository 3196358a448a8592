#pragma once

// CDPMExceptionalBehavior: the Properties dialog's fixed rules between
// controls of its pages that the option definitions cannot express. The
// "Page units" combo (48) converts the zoom calibration length (49) between
// inches and centimetres when the unit changes; the autosave rule's radio
// buttons (112-115) enable the minutes (116, 117) and actions (118, 119)
// boxes that the rule uses. Controls a page does not have are skipped.
// GUI thread only.

namespace ov {

class CDialogPropertiesManager;

class CDPMExceptionalBehavior {
public:
    explicit CDPMExceptionalBehavior(CDialogPropertiesManager& dialog);
    virtual ~CDPMExceptionalBehavior();

    // Applies the rules to what the controls show. The unit conversion runs
    // only on a later call whose unit differs from the one remembered; the
    // enabling runs when a rule's radio button is checked (on a later call
    // only when the rule changed).
    void Update(bool initial);
    // Remembers the unit and the checked rule the controls show now (the
    // rule stays when no radio button is checked).
    void Remember();

private:
    // The checked rule among the radio buttons 112-115 (the last checked
    // wins); -1 when none is checked.
    int CheckedSaveRule() const;
    void UpdateUnits();

    CDialogPropertiesManager& m_dialog;
    int m_nLastUnits = -1;
    int m_nLastSaveRule = -1;
};

} // namespace ov
