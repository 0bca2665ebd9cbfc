/*
 * Builds and refreshes the widgets of the phone's setting pages, sheets and dialogs, turning
 * design units into whole pixels through two rounding helpers. The labelled card and the offset
 * row both start from one card builder and add their own children to the line it returns. The show
 * functions put state into an offset row, whose sign and field are built without text. Theme
 * colours and screen sizes are read once, while a widget is being built.
 */
#include "widgets/panel/mobile_setting_parts.h"

#include "widgets/panel/mobile_sheet_style.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{
int scaledW(double units)
{
    // Rounds to the nearest pixel rather than cutting off: 7.6 gives 8, not 7.
    return int(std::lround(ScreenUtil::w(units)));
}
int scaledH(double units)
{
    return int(std::lround(ScreenUtil::h(units)));
}

// A rounded card on the theme's card background, 12 design units inside.
QHBoxLayout* cardRow(QFrame* card, const QString& objectName)
{
    card->setObjectName(objectName);
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one card because QLabel is itself a QFrame: a bare QFrame rule would
    // paint and round the labels inside it too.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; }")
                            .arg(objectName, cssColor(AppThemeExtension::current().cardBackgroundColor))
                            .arg(scaledW(8)));
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(scaledW(12), scaledH(12), scaledW(12), scaledH(12));
    return line;
}
}

namespace MobileSettingParts
{

QLabel* sheetHead(QWidget* sheet, const QString& titleName, QVBoxLayout** column, int ruleInset)
{
    // The sheet must not have a layout yet, since a widget takes only one, and `column` must point
    // to a variable to fill. Sizes in this function are plain pixels, not design units.
    auto* c = new QVBoxLayout(sheet);
    c->setContentsMargins(16, 16, 16, 16);
    c->setSpacing(0);
    auto* title = new QLabel(sheet);
    title->setObjectName(titleName);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    c->addWidget(title);
    // With the column's spacing at 0 this is the whole gap between title and rule. Nothing is
    // added below the rule, so the caller sets that gap.
    c->addSpacing(10);
    auto* rule = new QFrame(sheet);
    rule->setFixedHeight(1);
    QColor ruleColour = AppThemeExtension::current().textColor;
    ruleColour.setAlphaF(0.3);
    rule->setObjectName(titleName + QStringLiteral("Rule"));
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(ruleColour)));
    // The rule gets a row of its own so that the inset leaves the title alone: with `ruleInset` 8
    // the rule starts 16 + 8 = 24 pixels from the sheet's edge, the title still at 16.
    auto* ruleRow = new QHBoxLayout();
    ruleRow->setContentsMargins(ruleInset, 0, ruleInset, 0);
    ruleRow->addWidget(rule);
    c->addLayout(ruleRow);
    *column = c;
    return title;
}

// Expects unscaled sizes; a setup passed through twice is scaled twice. The button size comes
// before the style because the corner radius is half the scaled height: 40 units at a factor of
// 1.2 become 48 pixels and a radius of 24.
DeviceSettingPageSetup scaled(DeviceSettingPageSetup setup)
{
    setup.buttonSize = QSize(scaledW(setup.buttonSize.width()), scaledH(setup.buttonSize.height()));
    setup.margin = scaledW(setup.margin);
    setup.centredTitle = true;
    // Filled in the blue white text reads on (the theme's lighter one reads
    // at 2.9 : 1), with round ends.
    setup.buttonStyle
        = MobileSheetStyle::filledButton(false, QStringLiteral("0px 4px"), setup.buttonSize.height() / 2);
    return setup;
}

// Reaches the buttons, at any depth, that exist at the time of the call, so the dialog's content
// has to be built first.
void fitDialog(QDialog* dialog)
{
    dialog->setFixedWidth(scaledW(ScreenUtil::designWidth - 2 * 16));
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        b->setStyleSheet(MobileSheetStyle::filledButton());
}

QFrame* labelledCard(QWidget* parent, const QString& objectName, const QString& label, QWidget* control)
{
    auto* card = new QFrame(parent);
    QHBoxLayout* line = cardRow(card, objectName);
    line->setSpacing(scaledW(12));
    auto* name = new QLabel(label, card);
    name->setObjectName(objectName + QStringLiteral("Label"));
    name->setWordWrap(true);
    line->addWidget(name, 1);
    // Whatever parent the control came with, the card now owns it and deletes it with itself.
    control->setParent(card);
    // Fixed across holds the control at its hinted width, so the label's stretch of 1 takes the
    // rest of the line.
    control->setSizePolicy(QSizePolicy::Fixed, control->sizePolicy().verticalPolicy());
    line->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    return card;
}

QComboBox* makeChoice(QWidget* parent, const QString& objectName)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(objectName);
    list->setMinimumHeight(scaledH(40));
    return list;
}

// `index` keeps the object names of several rows apart: 2 gives offsetCard2, sign2 and field2. The
// row needs at least 84 + 72 + 48 + 24 units for its parts, 3 * 8 between them and 2 * 12 at the
// sides, 276 in all; width beyond that goes to the field.
OffsetRow makeOffsetRow(QWidget* parent, int index, const QString& label, const QString& unit)
{
    // A full-width card of one line: the label, the sign, the magnitude
    // taking the rest of the line, the unit.
    OffsetRow row;
    row.frame = new QFrame(parent);
    QHBoxLayout* line = cardRow(row.frame, QStringLiteral("offsetCard%1").arg(index));
    line->setSpacing(scaledW(8));
    // One label width and one unit width on every card: the signs and the
    // fields line up.
    auto* name = new QLabel(label, row.frame);
    name->setWordWrap(true);
    name->setFixedWidth(scaledW(84));
    line->addWidget(name);
    row.sign = new QPushButton(row.frame);
    row.sign->setObjectName(QStringLiteral("sign%1").arg(index));
    row.sign->setMinimumSize(scaledW(72), scaledH(36));
    row.sign->setStyleSheet(MobileSheetStyle::filledButton());
    line->addWidget(row.sign);
    row.field = new QLineEdit(row.frame);
    row.field->setObjectName(QStringLiteral("field%1").arg(index));
    // This only picks the on-screen keyboard. It does not check the text, so whoever reads the
    // field must still parse it.
    row.field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row.field->setMinimumHeight(scaledH(36));
    row.field->setMinimumWidth(scaledW(48));
    line->addWidget(row.field, 1);
    auto* unitLabel = new QLabel(unit, row.frame);
    unitLabel->setFixedWidth(scaledW(24));
    line->addWidget(unitLabel);
    return row;
}

void showText(QLineEdit* field, const QString& text, bool saving)
{
    // Setting the text again would also clear the selection and the undo history.
    if (field->text() != text)
        field->setText(text);
    field->setEnabled(!saving);
}

// Sign and magnitude arrive apart: -2.5 is shown with `negative` true and the text "2.5". A minus
// left in the text would appear beside the sign button's own.
void showOffsetRow(const OffsetRow& row, bool negative, const QString& text, bool saving)
{
    row.sign->setText(tr_(negative ? "negative_sign" : "positive_sign"));
    row.sign->setEnabled(!saving);
    showText(row.field, text, saving);
}

}

MobileZeroConfirmDialog::MobileZeroConfirmDialog(QString deviceId, Commands commands, QWidget* parent)
    : ZeroConfirmDialog(std::move(deviceId), commands, parent)
{
    // Comes before the loop below, which replaces the filled button style set here; the width is
    // what remains of this call.
    MobileSettingParts::fitDialog(this);
    // Three text buttons side by side, in the accent colour as dark as it
    // must be to read on the dialog; greyed while a command is awaited.
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor text = readableOn(ext.accentColor, ext.cardBackgroundColor);
    // The plain QPushButton colour holds for disabled buttons too, so greying them takes a rule of
    // its own.
    QColor disabled = ext.textColor;
    disabled.setAlphaF(0.38);
    const QString style = QStringLiteral("QPushButton { background: transparent; color: %1; border: none; "
                                         "padding: 0px 6px; font-size: 14px; } "
                                         "QPushButton:disabled { color: %2; }")
                              .arg(cssColor(text), cssColor(disabled));
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setMinimumHeight(scaledH(40));
        b->setStyleSheet(style);
    }
}
