#include "views/desktop/panels/ac_shared/current_transformer_page.h"

#include "translations/app_translations.h"
#include "widgets/panel/current_transformer_lists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

DeviceSettingPageSetup pageSetup(const CurrentTransformerSetup& setup)
{
    return { .objectName = QStringLiteral("currentTransformerPage"),
        .titleKey = setup.titleKey,
        .descriptionKey = setup.descriptionKey };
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
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(tr_(s.labelKey), body()), 1);
        auto* list = new QComboBox(body());
        CurrentTransformerLists::fill(list, m_model, int(i));
        row->addWidget(list);
        content()->addLayout(row);
        m_lists.append(list);
    }
    refresh();
    m_model->open();
}

void CurrentTransformerPage::updateControls(bool saving)
{
    CurrentTransformerLists::show(m_lists, *m_model, saving);
}
