/*
 * Builds a settings page with one rating drop-down per transformer selector of the setup, bound to
 * a CurrentTransformerModel that the constructor creates. The setup's boxInHeaderColours flag
 * picks between two looks, for the page frame as well as for the boxes. The drop-downs are kept in
 * m_lists in selector order, and updateControls hands that list and the model to
 * CurrentTransformerLists::show.
 */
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
    // Every transformer page: its title centred, a ring of 20 while saving;
    // the three-phase pages' buttons with rounded ends, spread evenly.
    page.centredTitle = true;
    page.busyRingSide = 20;
    page.buttonsEvenly = !setup.boxInHeaderColours;
    // Half the button height gives fully rounded ends: a height of 40 yields a radius of 20px. The
    // rule is appended, so the default button style stays in force.
    if (!setup.boxInHeaderColours)
        page.buttonStyle += QStringLiteral(" border-radius: %1px;").arg(page.buttonSize.height() / 2);
    return page;
}

}

// The setup is copied into both the model and pageSetup, not moved, because the two arguments may
// be evaluated in either order. The static_cast holds because the model passed to the base is
// created right here as a CurrentTransformerModel.
CurrentTransformerPage::CurrentTransformerPage(
    QString deviceId, CurrentTransformerSetup setup, QWidget* parent, PageServices services)
    : DeviceSettingPage(new CurrentTransformerModel(std::move(deviceId), setup), pageSetup(setup), parent,
        std::move(services))
    , m_model(static_cast<CurrentTransformerModel*>(model()))
{
    const CurrentTransformerLists::HeaderLook look {};
    const bool header = m_model->setup().boxInHeaderColours;
    // The three-phase pages: each description small print, each transformer
    // in a card across the width, 20 between the last card and the buttons.
    if (!header)
        content()->setContentsMargins(0, 0, 0, 20 - std::max(0, body()->layout()->spacing()));
    const QString smallPrint = QStringLiteral("font-size: %1px;").arg(look.description);
    if (auto* description = findChild<QLabel*>(QStringLiteral("settingPageDescription"));
        description && !header)
        description->setStyleSheet(smallPrint);
    const QList<CurrentTransformerSelector>& selectors = m_model->setup().selectors;
    for (qsizetype i = 0; i < selectors.size(); ++i) {
        const CurrentTransformerSelector& s = selectors[i];
        if (!s.descriptionKey.isEmpty()) {
            auto* text = new QLabel(tr_(s.descriptionKey), body());
            text->setWordWrap(true);
            text->setStyleSheet(smallPrint);
            content()->addWidget(text);
        }
        // headerBox returns the list and hands its frame back through box, while cardBox takes a
        // ready list and returns the frame.
        QComboBox* list = nullptr;
        QFrame* box = nullptr;
        const QString name = QStringLiteral("transformerBox%1").arg(i);
        if (header) {
            list = CurrentTransformerLists::headerBox(body(), name, tr_(s.labelKey), look, &box);
        } else {
            list = new QComboBox(body());
            box = CurrentTransformerLists::cardBox(body(), name, tr_(s.labelKey), look, list);
        }
        content()->addWidget(box);
        CurrentTransformerLists::fill(list, m_model, int(i));
        m_lists.append(list);
    }
    if (header)
        CurrentTransformerLists::applyHeaderLook(this, look);
    else
        greyWhileSaving();
    // Runs after the loop, when m_lists holds a list for each selector.
    refresh();
    m_model->open();
}

// While the device's answer is awaited, "Complete Settings" stands in the
// text colour at 50 % behind its ring.
void CurrentTransformerPage::greyWhileSaving()
{
    // The button is found by its translated text, so it must already exist with that text. A
    // widget's new style sheet replaces its old one, hence buttonStyle is repeated.
    const QColor waiting = withAlpha(AppThemeExtension::current().textColor, 0.5);
    for (QPushButton* b : body()->findChildren<QPushButton*>())
        if (b->text() == tr_("complete_settings"))
            b->setStyleSheet(QStringLiteral("QPushButton { %1 } QPushButton:disabled { background: %2;"
                                            " border-color: %2; }")
                                 .arg(setup().buttonStyle, cssColor(waiting)));
}

void CurrentTransformerPage::updateControls(bool saving)
{
    CurrentTransformerLists::show(m_lists, *m_model, saving);
}
