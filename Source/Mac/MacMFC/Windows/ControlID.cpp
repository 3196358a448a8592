/*
 * Attaches a control id and a kind to a Qt object as a single property value. SetControlID keeps
 * the caller's kind or, for 0, infers one from the object's class, then stores the pair and lastly
 * marks combo and list boxes as holding strings. That last step is for widgets only; other objects
 * get just the property.
 */
#include "Mac/MacMFC/Windows/ControlID.h"

#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtCore/QVariant>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace ov {

namespace {

// The kind of a widget by its class, the first match in this order (a label
// is a frame, so frames come late).
UINT InferKindTag(const QObject* object)
{
    if (!object->isWidgetType())
        return 0;
    if (qobject_cast<const QLineEdit*>(object))
        return kKindEdit;
    if (qobject_cast<const QLabel*>(object))
        return kKindStatic;
    // Matched by class name through the meta-object chain, so no header of that class is needed
    // here, but renaming the class would silently end the match.
    if (object->inherits("ov::OVQtStaticColor"))
        return kKindStaticColor;
    // Comes before the QComboBox test, which accepts subclasses too and would give a derived class
    // the plain kind.
    if (object->inherits("ov::OVQtEditComboBox"))
        return kKindEditComboBox;
    if (qobject_cast<const QComboBox*>(object))
        return kKindComboBox;
    if (qobject_cast<const QCheckBox*>(object))
        return kKindCheckBox;
    if (qobject_cast<const QPushButton*>(object))
        return kKindPushButton;
    if (qobject_cast<const QSpinBox*>(object))
        return kKindSpin;
    if (qobject_cast<const QDoubleSpinBox*>(object))
        return kKindDoubleSpin;
    if (qobject_cast<const QProgressBar*>(object))
        return kKindProgressBar;
    if (qobject_cast<const QToolButton*>(object))
        return kKindPushButton;
    if (qobject_cast<const QTabWidget*>(object))
        return kKindTabCtrl;
    if (qobject_cast<const QListWidget*>(object))
        return kKindListBox;
    if (qobject_cast<const QTreeWidget*>(object))
        return kKindTreeCtrl;
    if (qobject_cast<const QTableWidget*>(object))
        return kKindListCtrl;
    if (qobject_cast<const QScrollBar*>(object) || object->inherits("ov::OVQtScrollBar"))
        return kKindScrollBar;
    if (qobject_cast<const QSlider*>(object))
        return kKindSlider;
    // List, tree and table widgets are frames as well, so an earlier QFrame test would report them
    // as static.
    if (qobject_cast<const QFrame*>(object))
        return kKindStatic;
    if (object->inherits("ov::OVQtRadioButtonG"))
        return kKindGroupRadioButton;
    if (qobject_cast<const QRadioButton*>(object))
        return kKindRadioButton;
    if (qobject_cast<const QGroupBox*>(object))
        return kKindGroupBox;
    return kKindWidget;
}

} // namespace

int ControlIDMetaType()
{
    static const int s_typeId = qRegisterMetaType<ControlID>("ov::ControlID");
    return s_typeId;
}

void SetControlID(QObject* object, int nID, UINT nKindTag)
{
    if (object == nullptr)
        return;
    if (nKindTag == 0)
        nKindTag = InferKindTag(object);
    ControlIDMetaType();
    // Replaces the pair from an earlier call, so the last id and kind win.
    object->setProperty(kControlIDProperty, QVariant::fromValue(ControlID{nID, nKindTag}));
    if (!object->isWidgetType())
        return;
    auto* widget = static_cast<QWidget*>(object);
    // The tag decides here, not the class: a QListWidget passed with kKindWidget gets no style,
    // while kind 0 infers kKindListBox and sets 0x0040.
    if (nKindTag == kKindComboBox || nKindTag == kKindEditComboBox)
        SetWindowLongA(widget, GWL_STYLE, static_cast<int>(CBS_HASSTRINGS));
    else if (nKindTag == kKindListBox)
        SetWindowLongA(widget, GWL_STYLE, static_cast<int>(LBS_HASSTRINGS));
}

} // namespace ov
