/*
 * Maps the position and range calls of a spin control onto a QDoubleSpinBox. CreateWidget builds
 * the box and hands it to the window, and the other methods fetch it again through
 * GetDoubleSpinBox on each call. Without a box, reads give 0 and writes do nothing.
 */
#include "Mac/MacMFC/Controls/DoubleSpinButtonCtrl.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtWidgets/QDoubleSpinBox>

namespace ov {

IMPLEMENT_DYNAMIC(CDoubleSpinButtonCtrl, CWnd)

CDoubleSpinButtonCtrl::CDoubleSpinButtonCtrl()
{
    SetKindTag(kKindDoubleSpin);
}

CDoubleSpinButtonCtrl::~CDoubleSpinButtonCtrl()
{
    // Runs here because a base destructor would no longer see this object as a
    // CDoubleSpinButtonCtrl.
    DestroyWindow();
}

BOOL CDoubleSpinButtonCtrl::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    auto* spinBox = new QDoubleSpinBox(pParentWidget);
    spinBox->setRange(0.0, 100.0);
    spinBox->setSingleStep(1.0);
    spinBox->setValue(0.0);
    spinBox->setGeometry(rect.ToQRect());
    SetControlWidget(spinBox);
    SetKindTag(kKindDoubleSpin);
    return TRUE;
}

double CDoubleSpinButtonCtrl::GetPos() const
{
    const QDoubleSpinBox* spinBox = GetDoubleSpinBox();
    return spinBox != nullptr ? spinBox->value() : 0.0;
}

void CDoubleSpinButtonCtrl::SetPos(double dValue)
{
    QDoubleSpinBox* spinBox = GetDoubleSpinBox();
    if (spinBox == nullptr)
        return;
    const OVQtSignalBlocker blocker(spinBox);
    spinBox->setValue(dValue);
}

void CDoubleSpinButtonCtrl::SetRange(double dLower, double dUpper)
{
    QDoubleSpinBox* spinBox = GetDoubleSpinBox();
    if (spinBox == nullptr)
        return;
    // Narrowing the range can move the value: 80 becomes 50 when the range is set to 0 to 50. With
    // signals blocked no listener hears of it, so a caller that mirrors the value must read GetPos
    // again.
    const OVQtSignalBlocker blocker(spinBox);
    spinBox->setRange(dLower, dUpper);
}

QDoubleSpinBox* CDoubleSpinButtonCtrl::GetDoubleSpinBox() const
{
    return qobject_cast<QDoubleSpinBox*>(m_hWnd.data());
}

} // namespace ov
