#include "widgets/panel/device_setting_page.h"
#include "widgets/panel/see_through_scroll.h"

#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/busy_ring.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/sub_page_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{
DeviceSettingReplies repliesOf(const DeviceSettingPageSetup& setup)
{
    return { .replyTypes = setup.replyTypes,
        .successToastKey = setup.successToastKey,
        .timeoutToastKey = setup.timeoutToastKey };
}
}

DeviceSettingPage::DeviceSettingPage(
    QString deviceId, DeviceSettingPageSetup setup, QWidget* parent, PageServices services)
    : DeviceSettingPage(
        new DeviceSettingModel(std::move(deviceId), repliesOf(setup)), setup, parent, std::move(services))
{
}

DeviceSettingPage::DeviceSettingPage(
    DeviceSettingModel* model, DeviceSettingPageSetup setup, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_model(model)
    , m_setup(std::move(setup))
{
    m_model->setParent(this);
    const DeviceSettingReplies& replies = m_model->replies();
    m_setup.replyTypes = replies.replyTypes;
    m_setup.successToastKey = replies.successToastKey;
    m_setup.timeoutToastKey = replies.timeoutToastKey;
    setObjectName(m_setup.objectName);
    connect(m_model, &DeviceSettingModel::succeeded, this, &DeviceSettingPage::closeRequested);
    connect(m_model, &DeviceSettingModel::savingChanged, this, [this] {
        if (m_model->isSaving())
            refresh();
    });
    connect(m_model, &DeviceSettingModel::failed, this, [this] { refresh(); });
    connect(m_model, &DeviceSettingModel::changed, this, [this] { refresh(); });
    connect(m_model, &DeviceSettingModel::messageReceived, this,
        [this](const QVariantMap& message) { onMessage(message); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = static_cast<PageAppBar*>(
        makeSubPageBar(tr_(m_setup.titleKey), this, [this] { emit closeRequested(); }));
    if (m_setup.centredTitle)
        bar->centreTitle();
    column->addWidget(bar);
    // The body scrolls: a small screen or a long translation keeps the
    // buttons reachable.
    auto* scroll = seeThroughScroll(this, QStringLiteral("settingPageScroll"));
    m_body = new QWidget(scroll);
    m_body->setObjectName(QStringLiteral("settingPageBody"));
    auto* list = new QVBoxLayout(m_body);
    list->setContentsMargins(m_setup.margin, m_setup.margin, m_setup.margin, m_setup.margin);
    auto* description = new QLabel(tr_(m_setup.descriptionKey), m_body);
    description->setObjectName(QStringLiteral("settingPageDescription"));
    description->setWordWrap(true);
    list->addWidget(description);
    m_content = new QVBoxLayout();
    m_content->setContentsMargins(0, 0, 0, 0);
    list->addLayout(m_content);
    auto* buttons = new QHBoxLayout();
    // Only the stretches part the buttons: each has an equal free space on
    // both of its sides, so the gap between them is twice the gap at an end,
    // or, spread evenly, the gap between them is the gap at an end.
    buttons->setSpacing(0);
    m_query = new QPushButton(tr_("query_params"), m_body);
    m_confirm = new QPushButton(tr_("complete_settings"), m_body);
    for (QPushButton* b : { m_query, m_confirm }) {
        b->setFixedSize(m_setup.buttonSize);
        b->setStyleSheet(m_setup.buttonStyle);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_query);
    buttons->addStretch(m_setup.buttonsEvenly ? 1 : 2);
    buttons->addWidget(m_confirm);
    buttons->addStretch(1);
    list->addLayout(buttons);
    list->addStretch(1);
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);
    connect(m_query, &QPushButton::clicked, this, [this] { onQuery(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { onConfirm(); });
    // Back closes this page inside the panel's page stack.
    connect(this, &DeviceSettingPage::closeRequested, this, [this] { closeSubPage(this); });

    // Messages arrive in a later turn of the event loop, when the page is built.
    m_model->listen(services.mqtt);
}

DeviceSettingPage::~DeviceSettingPage()
{
    // Nothing the model still awaits reaches the page being destroyed.
    m_model->disconnect(this);
    m_model->cancel();
}

void DeviceSettingPage::sendSetting(int command, const QList<int>& payload)
{
    m_model->send(command, payload);
}

void DeviceSettingPage::refresh()
{
    const bool saving = m_model->isSaving();
    m_query->setEnabled(!saving);
    m_confirm->setEnabled(!saving);
    // A small ring in place of the label while the device's answer is awaited.
    BusyRing::showOn(m_confirm, saving, tr_("complete_settings"), m_setup.busyRingSide);
    updateControls(saving);
}

namespace OffsetPageLook
{

DeviceSettingPageSetup setup(const QString& objectName)
{
    DeviceSettingPageSetup page { .objectName = objectName,
        .titleKey = QStringLiteral("set_measure_offset"),
        .descriptionKey = QStringLiteral("measure_offset_description") };
    page.centredTitle = true;
    page.buttonStyle += QStringLiteral(" border-radius: %1px;").arg(page.buttonSize.height() / 2);
    return page;
}

void styleCard(QFrame* card, int index)
{
    const QString name = QStringLiteral("offsetCard%1").arg(index);
    card->setObjectName(name);
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 8px; }")
                            .arg(name, cssColor(AppThemeExtension::current().cardBackgroundColor)));
}

}
