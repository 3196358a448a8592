// The text and number exchange functions: texts of edits, labels, group
// boxes and push buttons, and the validated parsing of numbers.

#include "Mac/MacMFC/Dialogs/DataExchange.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Windows/ControlID.h"

#include <QtCore/QByteArray>
#include <QtCore/QVariant>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>
#include <cstdint>
#include <limits>

namespace ov {

namespace {

// Prompts of the number exchange (61719 has no text of its own in the
// string table; the framework's prompt texts give it one).
constexpr UINT kIdpParseInt = 61712;
constexpr UINT kIdpParseReal = 61713;
constexpr UINT kIdpParseUInt = 61719;

// A double control remembers the text it was loaded with and the exact
// value behind it, so that saving an untouched control gives that value
// back rather than the two decimals shown.
constexpr char kLoadedTextProperty[] = "ovLoadedText";
constexpr char kLoadedValueProperty[] = "ovLoadedValue";

// The text of an edit, or of a label that is a QLabel; none otherwise.
bool ReadControlText(QWidget* control, QString* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        *text = edit->text();
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        *text = label->text();
        return true;
    }
    return false;
}

// An integer text: an optional '-' first, then decimal digits; the empty
// text (and a lone '-') is 0. False for any other character and for a value
// outside minimum..maximum.
bool ParseInteger(const QByteArray& text, std::int64_t minimum, std::int64_t maximum, std::int64_t* value)
{
    const bool negative = text.startsWith('-');
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-minimum) : static_cast<std::uint64_t>(maximum);
    std::uint64_t magnitude = 0;
    for (int i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit)
            return false;
    }
    *value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// A real text: decimal digits, points and commas anywhere, and '-' as the
// first character; false for any other character and for a value beyond the
// double range. A comma is read as the decimal point, whatever the locale,
// so that "2,5" typed where a comma is the usual separator is 2.5. The
// number is read as far as it goes (an optional '-', digits, one decimal
// point and digits): "1.2.3" and "1,2.3" are 1.2, and a text without digits
// there is 0.
bool ParseReal(const QByteArray& original, double* value)
{
    QByteArray text = original;
    text.replace(',', '.');
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || (c == '-' && i == 0)))
            return false;
    }
    int end = text.startsWith('-') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; end < text.size(); ++end) {
        const char c = text.at(end);
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits) {
        *value = 0.0;
        return true;
    }
    bool ok = false;
    const double parsed = text.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

// Saving an integer member: the edit's (else the label's) text, validated
// for the range; none found leaves the member alone.
bool SaveInteger(CDataExchange* pDX, int nIDC, std::int64_t minimum, std::int64_t maximum, UINT nIDPrompt,
                 std::int64_t* value)
{
    UINT kind = 0;
    QWidget* control = pDX->FindControl(nIDC, {kKindEdit, kKindStatic}, &kind);
    QString text;
    if (control == nullptr || !ReadControlText(control, &text))
        return false;
    pDX->PrepareCtrl(nIDC, kind == kKindEdit);
    if (!ParseInteger(text.toUtf8(), minimum, maximum, value)) {
        AfxMessageBox(nIDPrompt, MB_OK, nIDPrompt);
        pDX->Fail();
    }
    return true;
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    pDX->PrepareCtrl(nIDC, false);
    UINT kind = 0;
    QWidget* control = pDX->FindControl(nIDC, {kKindEdit, kKindStatic, kKindGroupBox, kKindPushButton}, &kind);
    if (control == nullptr)
        return;
    pDX->PrepareCtrl(nIDC, kind == kKindEdit);
    if (pDX->m_bSaveAndValidate) {
        QString text;
        if ((kind == kKindEdit || kind == kKindStatic) && ReadControlText(control, &text))
            value = CString(text);
        return;
    }
    const OVQtSignalBlocker blocker(control);
    const QString text = value.ToQString();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (kind == kKindGroupBox || kind == kKindPushButton) {
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setTitle(text);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    pDX->PrepareCtrl(nIDC, false);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%d", value);
        DDX_Text(pDX, nIDC, text);
        return;
    }
    std::int64_t parsed = 0;
    if (SaveInteger(pDX, nIDC, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                    kIdpParseInt, &parsed))
        value = static_cast<int>(parsed);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    pDX->PrepareCtrl(nIDC, false);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%u", value);
        DDX_Text(pDX, nIDC, text);
        return;
    }
    std::int64_t parsed = 0;
    if (SaveInteger(pDX, nIDC, 0, std::numeric_limits<std::uint32_t>::max(), kIdpParseUInt, &parsed))
        value = static_cast<UINT>(static_cast<std::uint32_t>(parsed));
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    pDX->PrepareCtrl(nIDC, false);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%ld", value);
        DDX_Text(pDX, nIDC, text);
        return;
    }
    std::int64_t parsed = 0;
    if (SaveInteger(pDX, nIDC, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                    kIdpParseInt, &parsed))
        value = static_cast<long>(parsed);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    pDX->PrepareCtrl(nIDC, false);
    UINT kind = 0;
    QWidget* control = pDX->FindControl(nIDC, {kKindEdit, kKindStatic}, &kind);
    if (!pDX->m_bSaveAndValidate) {
        if (control == nullptr)
            return;
        CString text;
        text.Format("%0.2f", value);
        DDX_Text(pDX, nIDC, text);
        control->setProperty(kLoadedTextProperty, text.ToQString());
        control->setProperty(kLoadedValueProperty, value);
        return;
    }
    QString text;
    if (control == nullptr || !ReadControlText(control, &text))
        return;
    pDX->PrepareCtrl(nIDC, kind == kKindEdit);
    const QVariant loadedText = control->property(kLoadedTextProperty);
    if (loadedText.isValid() && loadedText.toString() == text) {
        value = control->property(kLoadedValueProperty).toDouble();
        return;
    }
    double parsed = 0.0;
    if (!ParseReal(text.toUtf8(), &parsed)) {
        AfxMessageBox(kIdpParseReal, MB_OK, kIdpParseReal);
        pDX->Fail();
    }
    value = parsed;
}

} // namespace ov
