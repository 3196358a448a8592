/*
 * Sets up the form, then walks a table with one row per kind of text, giving the row's six
 * controls consecutive ids and linking its spin box to its line edit. The text then flows one way,
 * from spin box to edit, and the edit is where the size is read. The styles button lies outside
 * the table and gets its id last.
 */
#include "Dialogs/Properties/OVQtPropertiesTextSymbolsPage.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "ui_PropertiesTextSymbolsPage.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace ov {

namespace {

// Each kind takes six ids from its font name: name, bold, italic,
// underline, size, and the size's spin box.
enum ETextSymbolField { kName, kBold, kItalic, kUnderline, kSize, kSizeSpin };

} // namespace

OVQtPropertiesTextSymbolsPage::OVQtPropertiesTextSymbolsPage(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PropertiesTextSymbolsPage)
{
    m_ui->setupUi(this);
    // Each row starts six ids after the one before, except the last: the Expression row uses 8286
    // to 8291 and the button takes 8292, so measure numbers start at 8293. A new row must not
    // overlap these ranges.
    const struct {
        int first;
        QComboBox* family;
        QCheckBox* bold;
        QCheckBox* italic;
        QCheckBox* underline;
        QLineEdit* size;
        QSpinBox* spin;
    } rows[] = {
        {8256, m_ui->comboBoxMultimeasureRests, m_ui->checkBoxMultimeasureRestsBold,
         m_ui->checkBoxMultimeasureRestsItalic, m_ui->checkBoxMultimeasureRestsUnderline,
         m_ui->lineEditMultimeasureRests, m_ui->spinBoxMultimeasureRests},
        {8262, m_ui->comboBoxTuplets, m_ui->checkBoxTupletsBold, m_ui->checkBoxTupletsItalic,
         m_ui->checkBoxTupletsUnderline, m_ui->lineEditTuplets, m_ui->spinBoxTuplets},
        {8268, m_ui->comboBoxDynamics, m_ui->checkBoxDynamicsBold, m_ui->checkBoxDynamicsItalic,
         m_ui->checkBoxDynamicsUnderline, m_ui->lineEditDynamics, m_ui->spinBoxDynamics},
        {8274, m_ui->comboBoxCodeMarkings, m_ui->checkBoxCodaMarkingsBold, m_ui->checkBoxCodaMarkingsItalic,
         m_ui->checkBoxCodaMarkingsUnderline, m_ui->lineEditCodaMarkings, m_ui->spinBoxCodaMarkings},
        {8280, m_ui->comboBoxTempo, m_ui->checkBoxTempoBold, m_ui->checkBoxTempoItalic,
         m_ui->checkBoxTempoUnderline, m_ui->lineEditTempo, m_ui->spinBoxTempo},
        {8286, m_ui->comboBoxExpression, m_ui->checkBoxExpressionBold, m_ui->checkBoxExpressionItalic,
         m_ui->checkBoxExpressionUnderline, m_ui->lineEditExpression, m_ui->spinBoxExpression},
        {8293, m_ui->comboBoxMeasureNumbers, m_ui->checkBoxMeasureNumbersBold, m_ui->checkBoxMeasureNumbersItalic,
         m_ui->checkBoxMeasureNumbersUnderline, m_ui->lineEditMeasureNumbers, m_ui->spinBoxMeasureNumbers},
    };
    // The field's enum value is added to the row's first id. For the tuplets row, 8262 gives the
    // font name 8262, bold 8263, italic 8264, underline 8265, the size edit 8266 and the spin box
    // 8267, so the enum's order is part of the numbering.
    for (const auto& row : rows) {
        SetControlID(row.family, row.first + kName, 0);
        SetControlID(row.bold, row.first + kBold, 0);
        SetControlID(row.italic, row.first + kItalic, 0);
        SetControlID(row.underline, row.first + kUnderline, 0);
        SetControlID(row.size, row.first + kSize, 0);
        SetControlID(row.spin, row.first + kSizeSpin, 0);
        // The dialog saves the hidden edit's number: it always holds the
        // spin box's text.
        connect(row.spin, &QSpinBox::textChanged, row.size, &QLineEdit::setText);
    }
    // The dialog runs the command of a button carrying a command setting's
    // id.
    SetControlID(m_ui->btnTextStyles, kTextStylesId, 0);
}

OVQtPropertiesTextSymbolsPage::~OVQtPropertiesTextSymbolsPage() = default;

} // namespace ov
