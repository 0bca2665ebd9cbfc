#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/arrow_choice.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/current_transformer_lists.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

DeviceSettingPageSetup pageSetup(const CurrentTransformerSetup& setup)
{
    DeviceSettingPageSetup page
        = MobileSettingParts::scaled({ .objectName = QStringLiteral("currentTransformerMobilePage"),
            .titleKey = setup.titleKey,
            .descriptionKey = setup.descriptionKey });
    page.busyRingSide = ScreenUtil::wPx(20);
    // The three-phase pages' buttons spread evenly.
    page.buttonsEvenly = !setup.boxInHeaderColours;
    return page;
}

// The single-phase page's look in the phone's units.
CurrentTransformerLists::HeaderLook phoneLook()
{
    CurrentTransformerLists::HeaderLook look;
    look.backArrow = ScreenUtil::spPx(25);
    look.description = ScreenUtil::spPx(13);
    look.boxRadius = ScreenUtil::wPx(10);
    look.boxSide = ScreenUtil::wPx(12);
    look.boxGap = ScreenUtil::wPx(8);
    look.label = ScreenUtil::spPx(14);
    look.listText = ScreenUtil::spPx(13);
    look.listHeight = ScreenUtil::hPx(36);
    look.listRadius = ScreenUtil::wPx(8);
    look.chevron = ScreenUtil::wPx(24);
    look.buttonText = ScreenUtil::spPx(14);
    return look;
}

}

CurrentTransformerMobilePage::CurrentTransformerMobilePage(
    QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services)
    : DeviceSettingPage(new CurrentTransformerModel(std::move(deviceId), setup), pageSetup(setup), parent,
        std::move(services))
    , m_model(static_cast<CurrentTransformerModel*>(model()))
{
    // The description 16 under the bar on the single-phase page, 10 on the
    // three-phase ones (nothing between the bar and the body); the boxes 15
    // under it and the buttons 20 under them.
    if (auto* page = qobject_cast<QVBoxLayout*>(layout()))
        page->setSpacing(0);
    if (auto* column = qobject_cast<QVBoxLayout*>(body()->layout())) {
        const int side = DeviceSettingPage::setup().margin;
        column->setContentsMargins(
            side, m_model->setup().boxInHeaderColours ? side : ScreenUtil::hPx(10), side, side);
        column->setSpacing(0);
    }
    content()->setSpacing(ScreenUtil::wPx(12));
    content()->setContentsMargins(0, ScreenUtil::hPx(15), 0, ScreenUtil::hPx(20));
    if (auto* description = findChild<QLabel*>(QStringLiteral("settingPageDescription")))
        description->setStyleSheet(QStringLiteral("font-size: %1px;").arg(ScreenUtil::spPx(13)));
    const QList<CurrentTransformerSelector>& selectors = m_model->setup().selectors;
    for (qsizetype i = 0; i < selectors.size(); ++i) {
        const CurrentTransformerSelector& s = selectors[i];
        if (!s.descriptionKey.isEmpty()) {
            auto* text = new QLabel(tr_(s.descriptionKey), body());
            text->setWordWrap(true);
            // Small print as the page's own description.
            text->setStyleSheet(QStringLiteral("font-size: %1px;").arg(ScreenUtil::spPx(13)));
            content()->addWidget(text);
        }
        const bool header = m_model->setup().boxInHeaderColours;
        QFrame* box = nullptr;
        QComboBox* list = nullptr;
        const QString name = QStringLiteral("transformerBox%1").arg(i);
        if (header) {
            list = CurrentTransformerLists::headerBox(body(), name, tr_(s.labelKey), phoneLook(), &box);
        } else {
            list = MobileSettingParts::makeChoice(body(), QString());
            box = CurrentTransformerLists::cardBox(body(), name, tr_(s.labelKey), phoneLook(), list);
        }
        CurrentTransformerLists::fill(list, m_model, int(i));
        // The longest rating fits whatever the label's length.
        list->setMinimumContentsLength(int(QStringLiteral("10000A/5A").size()));
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        content()->addWidget(box);
        m_lists.append(list);
    }
    const AppThemeExtension& ext = AppThemeExtension::current();
    if (m_model->setup().boxInHeaderColours)
        CurrentTransformerLists::applyHeaderLook(this, phoneLook());
    // While the device's answer is awaited, "Complete Settings" stands greyed
    // in the text colour at 50 % behind its ring.
    const QColor waiting = withAlpha(ext.textColor, 0.5);
    for (QPushButton* b : body()->findChildren<QPushButton*>())
        if (b->text() == tr_("complete_settings"))
            b->setStyleSheet(b->styleSheet()
                + QStringLiteral(" QPushButton:disabled { background: %1; border-color: %1; }")
                      .arg(cssColor(waiting)));
    refresh();
    m_model->open();
}

void CurrentTransformerMobilePage::updateControls(bool saving)
{
    CurrentTransformerLists::show(m_lists, *m_model, saving);
}
