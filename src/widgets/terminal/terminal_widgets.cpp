#include "widgets/terminal/terminal_widgets.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace TerminalWidgets
{

QFrame* card(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("terminalCard"));
    f->setStyleSheet(QStringLiteral("#terminalCard { background: %1; border-radius: 10px; }")
                         .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    return f;
}

QWidget* header(const QString& icon, const QString& title, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(icon + QStringLiteral(" ") + title, w);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    row->addWidget(label);
    row->addStretch(1);
    return w;
}

QWidget* switchRow(const QString& label, ToggleSwitch** out, std::function<void(bool)> onChange,
    QWidget* parent, ToggleSwitch::Form form)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(label, w);
    auto* sw = new ToggleSwitch(form, w);
    row->addWidget(text);
    row->addSpacing(6);
    row->addWidget(sw);
    row->addStretch(1);
    QObject::connect(sw, &ToggleSwitch::toggled, w, [onChange](bool on) {
        if (onChange)
            onChange(on);
    });
    if (out)
        *out = sw;
    return w;
}

QLineEdit* hexEdit(int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setFont(QFont(QStringLiteral("monospace")));
    // Anything but a hex digit, typed or pasted, is dropped ("7 FF" -> "7FF").
    QObject::connect(e, &QLineEdit::textEdited, e, [e, maxLength](const QString& text) {
        QString kept;
        for (QChar c : text)
            if (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                kept += c;
        kept.truncate(maxLength);
        if (kept != text) {
            const int cursor = qMin(e->cursorPosition(), int(kept.size()));
            e->setText(kept);
            e->setCursorPosition(cursor);
            emit e->textEdited(kept);
        }
    });
    return e;
}

QLineEdit* periodEdit(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(8);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), e));
    e->setFixedWidth(80);
    return e;
}

QWidget* periodRow(
    const QString& unit, QLineEdit** out, std::function<void(const QString&)> onEdit, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr_("period"), w));
    QLineEdit* field = periodEdit(w);
    field->setObjectName(QStringLiteral("period"));
    QObject::connect(field, &QLineEdit::textEdited, w, [onEdit](const QString& t) {
        if (onEdit)
            onEdit(t);
    });
    row->addWidget(field);
    row->addWidget(new QLabel(unit, w));
    row->addStretch(1);
    if (out)
        *out = field;
    return w;
}

QWidget* sendButtons(std::function<void()> onSend, std::function<void()> onList,
    QHash<QString, QPushButton*>& buttons, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* send = new QPushButton(QStringLiteral("➤ ") + tr_("send_now"), w);
    send->setObjectName(QStringLiteral("send_now"));
    QObject::connect(send, &QPushButton::clicked, w, [onSend] {
        if (onSend)
            onSend();
    });
    auto* list = new QPushButton(QStringLiteral("☰ ") + tr_("send_list"), w);
    list->setObjectName(QStringLiteral("send_list"));
    QObject::connect(list, &QPushButton::clicked, w, [onList] {
        if (onList)
            onList();
    });
    row->addWidget(send);
    row->addWidget(list);
    buttons.insert(send->objectName(), send);
    buttons.insert(list->objectName(), list);
    return w;
}

QPushButton* clearReceiveButton(
    std::function<void()> onClear, QHash<QString, QPushButton*>& buttons, QWidget* parent)
{
    auto* clear = new QPushButton(tr_("clear_receive"), parent);
    clear->setObjectName(QStringLiteral("clear_receive"));
    // A broom: the receive side is swept, not closed.
    clear->setIcon(Icons::icon(Icons::Kind::Sweep, AppThemeExtension::current().textColor));
    QObject::connect(clear, &QPushButton::clicked, clear, [onClear] {
        if (onClear)
            onClear();
    });
    buttons.insert(clear->objectName(), clear);
    return clear;
}

QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(label + QStringLiteral(" 0x"), w));
    field->setParent(w);
    row->addWidget(field, 1);
    return w;
}

QWidget* labelledCombo(const QString& label, QComboBox* combo, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(new QLabel(label, w));
    combo->setParent(w);
    col->addWidget(combo);
    return w;
}

}
