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
    return page;
}

// The box of one transformer: rounded 10, its label 14 at the left.
QString boxSheet(const QString& name, bool headerColours)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor back = headerColours ? ext.headerBackgroundColor : ext.cardBackgroundColor;
    const QColor text = headerColours ? ext.headerForegroundColor : ext.textColor;
    return QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; }"
                          "QFrame#%1 > QLabel { color: %4; font-size: %5px; }")
        .arg(name, cssColor(back))
        .arg(ScreenUtil::wPx(10))
        .arg(cssColor(text))
        .arg(ScreenUtil::spPx(14));
}

// The list's items at 13; in the header's box a thin accent edge at half
// strength sets it off.
QString listSheet(bool headerColours)
{
    QString sheet = QStringLiteral("font-size: %1px;").arg(ScreenUtil::spPx(13));
    if (headerColours) {
        QColor edge = AppThemeExtension::current().accentColor;
        edge.setAlphaF(0.5F);
        sheet += QStringLiteral(" border: 1px solid %1; border-radius: %2px;")
                     .arg(cssColor(edge))
                     .arg(ScreenUtil::wPx(8));
    }
    return QStringLiteral("QComboBox { %1 }").arg(sheet);
}

}

CurrentTransformerMobilePage::CurrentTransformerMobilePage(
    QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services)
    : DeviceSettingPage(new CurrentTransformerModel(std::move(deviceId), setup), pageSetup(setup), parent,
        std::move(services))
    , m_model(static_cast<CurrentTransformerModel*>(model()))
{
    // The description 16 under the bar on the single-phase page, 10 on the
    // three-phase ones; the boxes 15 under it and the buttons 20 under them.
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
            content()->addWidget(text);
        }
        auto* box = new QFrame(body());
        box->setObjectName(QStringLiteral("transformerBox%1").arg(i));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(boxSheet(box->objectName(), m_model->setup().boxInHeaderColours));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(
            ScreenUtil::wPx(12), ScreenUtil::wPx(8), ScreenUtil::wPx(12), ScreenUtil::wPx(8));
        row->setSpacing(ScreenUtil::wPx(8));
        auto* label = new QLabel(tr_(s.labelKey), box);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        // In the header's box its open mark is the chevron (24) in the
        // accent colour.
        const bool header = m_model->setup().boxInHeaderColours;
        QComboBox* list = nullptr;
        QString sheet = listSheet(header);
        if (header) {
            auto* choice
                = new ArrowChoice(AppThemeExtension::current().accentColor, ScreenUtil::wPx(24), box);
            sheet += choice->arrowRoomSheet();
            list = choice;
        } else {
            list = MobileSettingParts::makeChoice(box, QString());
        }
        list->setFixedHeight(ScreenUtil::hPx(36));
        list->setStyleSheet(sheet);
        CurrentTransformerLists::fill(list, m_model, int(i));
        // The longest rating fits whatever the label's length.
        list->setMinimumContentsLength(int(QStringLiteral("10000A/5A").size()));
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row->addWidget(list);
        content()->addWidget(box);
        m_lists.append(list);
    }
    const AppThemeExtension& ext = AppThemeExtension::current();
    if (m_model->setup().boxInHeaderColours) {
        // The single-phase page: its bar in the header's colours with an
        // arrow of 25, its buttons on the accent with the header's text at 14.
        if (auto* bar = findChild<PageAppBar*>()) {
            bar->useHeaderColours();
            bar->setBackIconSize(ScreenUtil::spPx(25));
        }
        const QString sheet = QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %1;"
                                             " border-radius: %3px; font-size: %4px; padding: 0px 4px; }")
                                  .arg(cssColor(ext.accentColor), cssColor(ext.headerForegroundColor))
                                  .arg(DeviceSettingPage::setup().buttonSize.height() / 2)
                                  .arg(ScreenUtil::spPx(14));
        for (QPushButton* b : body()->findChildren<QPushButton*>())
            b->setStyleSheet(sheet);
    }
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
