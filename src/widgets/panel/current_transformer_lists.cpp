/*
 * Ties drop-downs to the ratios of a CurrentTransformerModel and gives the pages around them their
 * look. A pick travels from the list to the model through the connection made in fill(), and
 * show() carries the model's ratios back into the lists. The two box builders share one frame
 * layout and differ in colours and in who makes the drop-down. Styling takes its colours from the
 * current theme at the time of the call, so it does not follow a later theme change by itself.
 */
#include "widgets/panel/current_transformer_lists.h"

#include "controllers/panel/families/ac_shared/current_transformer_model.h"
#include "translations/app_translations.h"

#include "widgets/app_theme.h"
#include "widgets/arrow_choice.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/device_setting_page.h"
#include "widgets/panel/settings_list.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace CurrentTransformerLists
{

// Each item carries its ratio as item data, so the handler needs no table of its own. It listens
// to activated, which Qt emits for a user's pick only; the setCurrentIndex() in show() therefore
// does not write back into the model. With the model as context object, the connection ends when
// either the list or the model is destroyed.
void fill(QComboBox* list, CurrentTransformerModel* model, int selector)
{
    list->setObjectName(QStringLiteral("ratio%1").arg(selector));
    for (const CurrentTransformerModel::Rating& r : CurrentTransformerModel::ratings())
        list->addItem(r.label, r.ratio);
    QObject::connect(list, &QComboBox::activated, model, [list, model, selector](int index) {
        if (index >= 0)
            model->setRatio(selector, list->itemData(index).toInt());
    });
}

// The position in `lists` is taken as the selector index, so the lists must stand in the order of
// the selectors given to fill(), and be filled before this is called.
void show(const QList<QComboBox*>& lists, const CurrentTransformerModel& model, bool saving)
{
    for (qsizetype i = 0; i < lists.size(); ++i) {
        lists[i]->setCurrentIndex(CurrentTransformerModel::ratingIndex(model.ratio(int(i))));
        lists[i]->setEnabled(!saving);
    }
}

void applyHeaderLook(DeviceSettingPage* page, const HeaderLook& look)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    if (auto* bar = page->findChild<PageAppBar*>())
        useSettingsBarLook(bar, look.backArrow);
    if (auto* description = page->findChild<QLabel*>(QStringLiteral("settingPageDescription")))
        description->setStyleSheet(QStringLiteral("font-size: %1px;").arg(look.description));
    // Half the button's height as radius gives round ends: a height of 36 yields 18.
    const QString sheet = QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %1;"
                                         " border-radius: %3px; font-size: %4px; padding: 0px 4px; }")
                              .arg(cssColor(ext.accentColor), cssColor(ext.headerForegroundColor))
                              .arg(page->setup().buttonSize.height() / 2)
                              .arg(look.buttonText);
    // While the device's answer is awaited, "Complete Settings" stands in the
    // text colour at 50 % behind its ring.
    const QString waiting = QStringLiteral(" QPushButton:disabled { background: %1; border-color: %1; }")
                                .arg(cssColor(withAlpha(ext.textColor, 0.5)));
    // The search goes through the whole page, but only buttons directly on the body are styled;
    // those in the bar or inside the page's own controls keep their look. The confirm button is
    // told apart by its translated text, so its label must be showing when this runs for it to get
    // the waiting colour.
    for (QPushButton* b : page->findChildren<QPushButton*>(QString(), Qt::FindChildrenRecursively))
        if (b->parentWidget() && b->parentWidget()->objectName() == QLatin1String("settingPageBody"))
            b->setStyleSheet(sheet + (b->text() == tr_("complete_settings") ? waiting : QString()));
}

namespace
{

// A box across the width in `ground`: the label in `text` at its left and
// `list` `look.listHeight` high at its right.
QFrame* labelledBox(QWidget* parent, const QString& objectName, const QString& label, const HeaderLook& look,
    const QColor& ground, const QColor& text, QComboBox* list)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name because QLabel is itself a QFrame: a bare QFrame
    // selector would give the label the background and radius too. The name goes into the selector
    // as it is, so it has to be a valid style sheet identifier.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; }"
                                        "QFrame#%1 > QLabel { color: %4; font-size: %5px; }")
                             .arg(objectName, cssColor(ground))
                             .arg(look.boxRadius)
                             .arg(cssColor(text))
                             .arg(look.label));
    auto* row = new QHBoxLayout(frame);
    // With the default look, a one-line label gives a box 52 high: the list's 36 and 8 above and
    // below.
    row->setContentsMargins(look.boxSide, look.boxGap, look.boxSide, look.boxGap);
    row->setSpacing(look.boxGap);
    auto* name = new QLabel(label, frame);
    name->setWordWrap(true);
    row->addWidget(name, 1);
    // The frame becomes the list's parent, and so its owner, whatever parent it was made with.
    list->setParent(frame);
    list->setFixedHeight(look.listHeight);
    row->addWidget(list);
    return frame;
}

}

// Returns the drop-down still empty, for fill(). The frame comes back through `box`, which may be
// null when the caller has no use for it.
QComboBox* headerBox(
    QWidget* parent, const QString& objectName, const QString& label, const HeaderLook& look, QFrame** box)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* list = new ArrowChoice(ext.accentColor, look.chevron, parent);
    list->setStyleSheet(
        QStringLiteral("QComboBox { font-size: %1px; border: 1px solid %2; border-radius: %3px; }")
            .arg(look.listText)
            .arg(cssColor(withAlpha(ext.accentColor, 0.5)))
            .arg(look.listRadius)
        + list->arrowRoomSheet());
    QFrame* frame = labelledBox(
        parent, objectName, label, look, ext.headerBackgroundColor, ext.headerForegroundColor, list);
    if (box)
        *box = frame;
    return list;
}

// The size rule is appended to the sheet the list already has, so the caller's style stays and
// this later font size wins over an equally specific one. Style the list before calling this; a
// setStyleSheet() afterwards would drop the rule.
QFrame* cardBox(
    QWidget* parent, const QString& objectName, const QString& label, const HeaderLook& look, QComboBox* list)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // The ratings in the open list at the size of the shown one.
    list->setStyleSheet(list->styleSheet()
        + QStringLiteral(" QComboBox, QComboBox QAbstractItemView { font-size: %1px; }").arg(look.listText));
    return labelledBox(parent, objectName, label, look, ext.cardBackgroundColor, ext.textColor, list);
}

}
