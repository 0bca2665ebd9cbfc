#include "views/desktop/panels/ac_shared/current_transformer_page.h"

#include "translations/app_translations.h"
#include "widgets/panel/current_transformer_lists.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

DeviceSettingPageSetup pageSetup(const CurrentTransformerSetup& setup)
{
    DeviceSettingPageSetup page { .objectName = QStringLiteral("currentTransformerPage"),
        .titleKey = setup.titleKey,
        .descriptionKey = setup.descriptionKey };
    // The single-phase page: its title centred, a ring of 20 while saving.
    if (setup.boxInHeaderColours) {
        page.centredTitle = true;
        page.busyRingSide = 20;
    }
    return page;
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
            auto* row = new QHBoxLayout();
            row->addWidget(new QLabel(tr_(s.labelKey), body()), 1);
            list = new QComboBox(body());
            row->addWidget(list);
            content()->addLayout(row);
        }
        CurrentTransformerLists::fill(list, m_model, int(i));
        m_lists.append(list);
    }
    if (m_model->setup().boxInHeaderColours)
        CurrentTransformerLists::applyHeaderLook(this, CurrentTransformerLists::HeaderLook {});
    refresh();
    m_model->open();
}

void CurrentTransformerPage::updateControls(bool saving)
{
    CurrentTransformerLists::show(m_lists, *m_model, saving);
}
