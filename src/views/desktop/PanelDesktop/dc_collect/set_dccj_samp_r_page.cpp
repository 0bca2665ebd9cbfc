#include "views/desktop/PanelDesktop/dc_collect/set_dccj_samp_r_page.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/panel_commands.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

const QList<int>& SetDccjSampRMobilePage::ratings()
{
    static const QList<int> r{20, 50, 100, 150, 200, 300, 400, 500, 600, 750, 1000, 1500, 2000, 3000};
    return r;
}

SetDccjSampRMobilePage::SetDccjSampRMobilePage(QString deviceId, QWidget* parent)
    : QWidget(parent), m_deviceId(std::move(deviceId)), m_timeout(new QTimer(this))
{
    setObjectName(QStringLiteral("setShuntPage"));
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (!m_saving)
            return;
        m_saving = false;
        refresh();
        ToastUtil::showError(tr_("set_timeout"));
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeSubPageBar(tr_("set_shunt"), this, [this] { emit closeRequested(); }));
    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 16, 16, 16);
    auto* description = new QLabel(tr_("shunt_description"), this);
    description->setWordWrap(true);
    body->addWidget(description);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(tr_("shunt_model"), this), 1);
    m_list = new QComboBox(this);
    for (int a : ratings())
        m_list->addItem(QString::number(a) + QStringLiteral("A/75mV"), a);
    connect(m_list, &QComboBox::activated, this, [this](int index) { m_selected = ratings().value(index, 20); });
    row->addWidget(m_list);
    body->addLayout(row);
    auto* buttons = new QHBoxLayout();
    m_query = new QPushButton(tr_("query_params"), this);
    m_confirm = new QPushButton(tr_("complete_settings"), this);
    for (QPushButton* b : {m_query, m_confirm})
        b->setFixedSize(120, 36);
    buttons->addStretch(1);
    buttons->addWidget(m_query);
    buttons->addStretch(2);
    buttons->addWidget(m_confirm);
    buttons->addStretch(1);
    body->addLayout(buttons);
    body->addStretch(1);
    column->addLayout(body, 1);
    connect(m_query, &QPushButton::clicked, this, &SetDccjSampRMobilePage::onQuery);
    connect(m_confirm, &QPushButton::clicked, this, &SetDccjSampRMobilePage::onConfirm);
    connect(this, &SetDccjSampRMobilePage::closeRequested, this, [this] { closeSubPage(this); });
    QPointer<SetDccjSampRMobilePage> self(this);
    m_reply = PanelCommands::listenParameters(m_deviceId, [self](const QVariantMap& m) {
        if (self)
            self->onMessage(m);
    });
    refresh();
    onQuery();
}

SetDccjSampRMobilePage::~SetDccjSampRMobilePage()
{
    m_reply.cancel();
    m_timeout->stop();
}

void SetDccjSampRMobilePage::selectRating(int amperes)
{
    if (ratings().contains(amperes))
        m_selected = amperes;
    refresh();
}

void SetDccjSampRMobilePage::onQuery() { PanelCommands::send(m_deviceId, 0x0A0B, {}); }

void SetDccjSampRMobilePage::onConfirm()
{
    if (m_saving)
        return;
    m_saving = true;
    refresh();
    m_timeout->stop();
    PanelCommands::send(m_deviceId, 0x0A09, {(m_selected >> 8) & 0xFF, m_selected & 0xFF});
    m_timeout->start(PanelCommands::kReplyTimeoutMs);
}

void SetDccjSampRMobilePage::onMessage(const QVariantMap& message)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("sampR")) {
        ToastUtil::showInfo(tr_("received_shunt_query"));
        bool ok = false;
        const int v = message.value(QStringLiteral("value")).toInt(&ok);
        if (ok && ratings().contains(v)) {
            m_selected = v;
            refresh();
        }
        return;
    }
    if (PanelCommands::isSuccess(message, QStringLiteral("setSampRResult")) && m_saving) {
        m_saving = false;
        m_timeout->stop();
        ToastUtil::showSuccess(tr_("settings_saved"));
        emit closeRequested();
    }
}

void SetDccjSampRMobilePage::refresh()
{
    const int index = ratings().indexOf(m_selected);
    m_list->setCurrentIndex(index >= 0 ? index : 0);
    m_list->setEnabled(!m_saving);
    m_query->setEnabled(!m_saving);
    m_confirm->setEnabled(!m_saving);
    m_confirm->setText(m_saving ? QStringLiteral("…") : tr_("complete_settings"));
}
