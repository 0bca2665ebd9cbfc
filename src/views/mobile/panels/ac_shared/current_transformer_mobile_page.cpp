#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"

#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/current_transformer_lists.h"
#include "widgets/panel/mobile_setting_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

DeviceSettingPageSetup pageSetup(const CurrentTransformerSetup& setup)
{
    return MobileSettingParts::scaled({ .objectName = QStringLiteral("currentTransformerMobilePage"),
        .titleKey = setup.titleKey,
        .descriptionKey = setup.descriptionKey });
}

}

CurrentTransformerMobilePage::CurrentTransformerMobilePage(
    QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services)
    : DeviceSettingPage(new CurrentTransformerModel(std::move(deviceId), setup), pageSetup(setup), parent,
        std::move(services))
    , m_model(static_cast<CurrentTransformerModel*>(model()))
{
    content()->setSpacing(ScreenUtil::wPx(12));
    content()->setContentsMargins(0, ScreenUtil::wPx(8), 0, ScreenUtil::wPx(12));
    const AppThemeExtension& ext = AppThemeExtension::current();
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
        box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; }"
                                          "QFrame#%1 > QLabel { color: %4; }")
                               .arg(box->objectName(), cssColor(ext.cardBackgroundColor))
                               .arg(ScreenUtil::wPx(10))
                               .arg(cssColor(ext.textColor)));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(
            ScreenUtil::wPx(12), ScreenUtil::wPx(8), ScreenUtil::wPx(12), ScreenUtil::wPx(8));
        row->setSpacing(ScreenUtil::wPx(8));
        auto* label = new QLabel(tr_(s.labelKey), box);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        QComboBox* list = MobileSettingParts::makeChoice(box, QString());
        CurrentTransformerLists::fill(list, m_model, int(i));
        // The longest rating fits whatever the label's length.
        list->setMinimumContentsLength(int(QStringLiteral("10000A/5A").size()));
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row->addWidget(list);
        content()->addWidget(box);
        m_lists.append(list);
    }
    refresh();
    m_model->open();
}

void CurrentTransformerMobilePage::updateControls(bool saving)
{
    CurrentTransformerLists::show(m_lists, *m_model, saving);
}
