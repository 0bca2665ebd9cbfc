#include "views/desktop/panels/ac_shared/current_transformer_page.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/current_transformer_lists.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

DeviceSettingPageSetup pageSetup(const CurrentTransformerSetup& setup)
{
    DeviceSettingPageSetup page { .objectName = QStringLiteral("currentTransformerPage"),
        .titleKey = setup.titleKey,
        .descriptionKey = setup.descriptionKey };
    // Both looks centre the title and turn a ring of 20 while saving.
    page.centredTitle = true;
    page.busyRingSide = 20;
    // The three-phase buttons with rounded ends.
    if (!setup.boxInHeaderColours)
        page.buttonStyle = QStringLiteral("QPushButton { %1 border-radius: %2px; }")
                               .arg(page.buttonStyle)
                               .arg(page.buttonSize.height() / 2);
    return page;
}

// The three-phase pages' card of one transformer: on the card's colours, its
// label at the left and the drop-down, 36 high with items of 13, at the right.
QComboBox* cardBox(QWidget* parent, const QString& name, const QString& label, QFrame** box)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 8px; }"
                                        "QFrame#%1 > QLabel { color: %3; background: transparent; }")
                             .arg(name, cssColor(ext.cardBackgroundColor), cssColor(ext.textColor)));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* text = new QLabel(label, frame);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* list = new QComboBox(frame);
    list->setFixedHeight(36);
    list->setStyleSheet(QStringLiteral("QComboBox, QComboBox QAbstractItemView { font-size: 13px; }"));
    list->setMinimumContentsLength(int(QStringLiteral("10000A/5A").size()));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    row->addWidget(list);
    *box = frame;
    return list;
}

}

CurrentTransformerPage::CurrentTransformerPage(
    QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services)
    : DeviceSettingPage(new CurrentTransformerModel(std::move(deviceId), setup), pageSetup(setup), parent,
        std::move(services))
    , m_model(static_cast<CurrentTransformerModel*>(model()))
{
    const QList<CurrentTransformerSelector>& selectors = m_model->setup().selectors;
    for (qsizetype i = 0; i < selectors.size(); ++i) {
        const CurrentTransformerSelector& s = selectors[i];
        if (!s.descriptionKey.isEmpty()) {
            auto* text = new QLabel(tr_(s.descriptionKey), body());
            text->setWordWrap(true);
            content()->addWidget(text);
        }
        QComboBox* list = nullptr;
        if (m_model->setup().boxInHeaderColours) {
            QFrame* box = nullptr;
            list = CurrentTransformerLists::headerBox(body(), QStringLiteral("transformerBox%1").arg(i),
                tr_(s.labelKey), CurrentTransformerLists::HeaderLook {}, &box);
            content()->addWidget(box);
        } else {
            QFrame* box = nullptr;
            list = cardBox(body(), QStringLiteral("transformerBox%1").arg(i), tr_(s.labelKey), &box);
            content()->addWidget(box);
        }
        CurrentTransformerLists::fill(list, m_model, int(i));
        m_lists.append(list);
    }
    if (m_model->setup().boxInHeaderColours) {
        CurrentTransformerLists::applyHeaderLook(this, CurrentTransformerLists::HeaderLook {});
    } else {
        threePhaseLook();
    }
    refresh();
    m_model->open();
}

// The description in small print, 20 between the last card and the buttons,
// and "Complete Settings" greyed in the text colour at 50 % while the device's
// answer is awaited.
void CurrentTransformerPage::threePhaseLook()
{
    if (auto* description = findChild<QLabel*>(QStringLiteral("settingPageDescription")))
        description->setStyleSheet(QStringLiteral("font-size: 13px;"));
    if (auto* column = qobject_cast<QVBoxLayout*>(body()->layout()))
        content()->setContentsMargins(0, 0, 0, std::max(0, 20 - column->spacing()));
    const QString waiting = QStringLiteral(" QPushButton:disabled { background: %1; border-color: %1; }")
                                .arg(cssColor(withAlpha(AppThemeExtension::current().textColor, 0.5)));
    for (QPushButton* b : body()->findChildren<QPushButton*>())
        if (b->text() == tr_("complete_settings"))
            b->setStyleSheet(b->styleSheet() + waiting);
}

void CurrentTransformerPage::updateControls(bool saving)
{
    CurrentTransformerLists::show(m_lists, *m_model, saving);
}
