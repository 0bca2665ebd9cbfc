#include "views/desktop/d9_set_conversion_rules_desktop/d9_set_conversion_rules_desktop_page.h"

#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/conversion_page_parts.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Parts = ConversionPageParts;
using namespace D9ConversionRule;

D9SetConversionRulesDesktopPage::D9SetConversionRulesDesktopPage(PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const QVariant argument = Router::arguments();
    if (!hasDeviceArgument(argument)) {
        outer->addWidget(new DeviceArgumentErrorPage(QStringLiteral("set_conversion_rules"), this));
        return;
    }
    m_device = argument.value<DeviceModel>();

    QVBoxLayout* column = Parts::buildFrame(this, outer, QStringLiteral("set_conversion_rules"));
    QWidget* body = column->parentWidget();
    column->addWidget(Parts::buildDeviceCard(*m_device, body));
    column->addWidget(
        Parts::buildSectionTitle(QStringLiteral("⇄"), QStringLiteral("channel_settings"), body));
    column->addWidget(_buildChannelCard(body));
    column->addWidget(
        Parts::buildSectionTitle(QStringLiteral("⚙"), QStringLiteral("custom_linear_conversion"), body));
    column->addWidget(_buildConversionCard(body));
    column->addWidget(_buildParamConfigCard(body));
    column->addStretch(1);
    outer->addWidget(_buildBottomButtons(this));

    // The query and the write each end by their own verdict, so one never
    // cuts the other's wait short.
    m_query = new DeviceCommandRequest(m_device->deviceId, this);
    m_save = new DeviceCommandRequest(m_device->deviceId, this);
    connect(m_query, &DeviceCommandRequest::finished, this, [this](DeviceCommandRequest::Verdict verdict) {
        showBusy();
        if (verdict == DeviceCommandRequest::Verdict::TimedOut)
            ToastUtil::showError(tr_("operation_timeout"));
        else if (verdict == DeviceCommandRequest::Verdict::NotSent)
            ToastUtil::showError(tr_("not_connected"));
    });
    connect(m_save, &DeviceCommandRequest::finished, this, [this](DeviceCommandRequest::Verdict verdict) {
        showBusy();
        if (verdict == DeviceCommandRequest::Verdict::Success) {
            ToastUtil::showSuccess(tr_("settings_saved"));
            Router::back();
        } else if (verdict == DeviceCommandRequest::Verdict::TimedOut) {
            ToastUtil::showError(tr_("set_timeout"));
        } else if (verdict == DeviceCommandRequest::Verdict::NotSent) {
            ToastUtil::showError(tr_("not_connected"));
        }
    });

    showForm();
    showBusy();
    m_appliedTheme = int(AppTheme::currentIsDark());
    setStyleSheet(Parts::styleSheet());

    _subscribeParameters();
    _sendQuery();
}

D9SetConversionRulesDesktopPage::~D9SetConversionRulesDesktopPage()
{
    m_paramSubscription.cancel();
}

bool D9SetConversionRulesDesktopPage::isQuerying() const
{
    return m_query && m_query->isPending();
}

bool D9SetConversionRulesDesktopPage::isSaving() const
{
    return m_save && m_save->isPending();
}

Form D9SetConversionRulesDesktopPage::form() const
{
    if (!m_device)
        return {};
    return { m_isCurrent, m_option,
        { m_measured1->text(), m_measured2->text(), m_converted1->text(), m_converted2->text(),
            m_decimals->text(), m_unit->text() } };
}

void D9SetConversionRulesDesktopPage::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: restyle only when the theme changed.
    if (m_device && (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark())) {
        m_appliedTheme = int(AppTheme::currentIsDark());
        setStyleSheet(Parts::styleSheet());
    }
    QWidget::changeEvent(e);
}

QWidget* D9SetConversionRulesDesktopPage::_buildChannelCard(QWidget* parent)
{
    auto* card = new ConversionOptionCard(parent);
    m_currentRow = card->addRow(tr_("current_channel"));
    m_voltageRow = card->addRow(tr_("voltage_channel"));
    for (auto* row : { m_currentRow, m_voltageRow }) {
        const bool current = row == m_currentRow;
        connect(row, &QPushButton::clicked, this, [this, current] { selectChannel(current); });
    }
    return card;
}

QWidget* D9SetConversionRulesDesktopPage::_buildConversionCard(QWidget* parent)
{
    m_conversionCard = new ConversionOptionCard(parent);
    // One row per option; each kind's list shows its own presets between
    // "no_conversion" and "custom", which both lists share.
    for (int option = NoConversion; option <= Custom; ++option) {
        auto* row = m_conversionCard->addRow(tr_(optionKey(option)));
        connect(row, &QPushButton::clicked, this, [this, option] { _onSelectOption(option); });
        m_optionRows.insert(option, row);
    }
    return m_conversionCard;
}

QWidget* D9SetConversionRulesDesktopPage::_buildParamConfigCard(QWidget* parent)
{
    m_paramCard = Parts::buildCard(parent);
    auto* col = new QVBoxLayout(m_paramCard);
    col->setContentsMargins(16, 8, 16, 8);
    col->setSpacing(4);
    auto* title = new QLabel(tr_("parameter_configuration"), m_paramCard);
    title->setObjectName(QStringLiteral("sectionHeading"));
    col->addWidget(title);
    auto* explain = new QLabel(tr_("d9_conversion_description"), m_paramCard);
    explain->setObjectName(QStringLiteral("dimText"));
    explain->setWordWrap(true);
    col->addWidget(explain);
    auto row = [&] {
        auto* r = new QHBoxLayout;
        r->setSpacing(12);
        col->addLayout(r);
        return r;
    };
    auto cell = [](QHBoxLayout* r) {
        auto* c = new QVBoxLayout;
        c->setSpacing(2);
        r->addLayout(c, 1);
        return c;
    };
    QHBoxLayout* r1 = row();
    m_measured1 = Parts::buildInputField(
        QString(), QStringLiteral("start_value"), true, cell(r1), m_paramCard, &m_measured1Caption);
    m_measured2 = Parts::buildInputField(
        QString(), QStringLiteral("end_value"), true, cell(r1), m_paramCard, &m_measured2Caption);
    QHBoxLayout* r2 = row();
    m_converted1 = Parts::buildInputField(
        tr_("converted_value_1"), QStringLiteral("start_value"), true, cell(r2), m_paramCard);
    m_converted2 = Parts::buildInputField(
        tr_("converted_value_2"), QStringLiteral("end_value"), true, cell(r2), m_paramCard);
    QHBoxLayout* r3 = row();
    m_decimals = Parts::buildInputField(tr_("decimal_digits"), QString(), false, cell(r3), m_paramCard);
    m_decimals->setPlaceholderText(QStringLiteral("0-9"));
    m_decimals->setInputMethodHints(Qt::ImhDigitsOnly);
    m_decimals->setMaxLength(1);
    m_decimals->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), m_decimals));
    m_decimals->setText(QStringLiteral("2"));
    // "unit" has no entry in the translation table and shows its key.
    m_unit = Parts::buildInputField(
        tr_("unit"), QStringLiteral("example_celsius"), false, cell(r3), m_paramCard);
    return m_paramCard;
}

QWidget* D9SetConversionRulesDesktopPage::_buildBottomButtons(QWidget* parent)
{
    QHBoxLayout* row = Parts::buildBottomBar(parent);
    QWidget* bar = row->parentWidget();
    row->setSpacing(0);
    const QColor accent = AppThemeExtension::current().accentColor;
    m_queryButton = new AccountForm::BusyButton(QStringLiteral("query_params"), accent, bar);
    m_confirmButton = new AccountForm::BusyButton(QStringLiteral("complete_settings"), accent, bar);
    row->addStretch(1);
    for (auto* b : { m_queryButton, m_confirmButton }) {
        // The button paints its label at 16 px (its height is under 45), wider
        // than the size hint's font: leave room for the longest translation.
        QFont painted = b->font();
        painted.setPixelSize(16);
        painted.setWeight(QFont::Medium);
        b->setMinimumSize(
            qMax(120, QFontMetrics(painted).horizontalAdvance(b->text()) + 32), Parts::kButtonHeight);
        b->setMaximumHeight(Parts::kButtonHeight);
        row->addWidget(b);
        row->addStretch(1);
    }
    connect(m_queryButton, &QPushButton::clicked, this, [this] { _onQuery(); });
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { _onConfirm(); });
    return bar;
}

void D9SetConversionRulesDesktopPage::_subscribeParameters()
{
    MqttMessageService* mqtt = m_services.mqtt;
    if (!mqtt)
        return;
    QPointer<D9SetConversionRulesDesktopPage> self(this);
    m_paramSubscription = mqtt->getParameterStream(m_device->deviceId)->listen([self](const QVariantMap& m) {
        // Every reply of the device fills the form, also one that answers
        // another page's query or comes after this page's time-out.
        if (self && m.value(QStringLiteral("type")).toString() == QLatin1String("d9Params"))
            self->_onParamsReceived(m);
    });
}

void D9SetConversionRulesDesktopPage::_sendQuery()
{
    // The query at opening fills the form when the device answers and stays
    // silent when it does not: nothing awaits it.
    if (m_device)
        sendDeviceCommand(m_device->deviceId, kQueryCommand, {});
}

void D9SetConversionRulesDesktopPage::_onParamsReceived(const QVariantMap& message)
{
    const int frequency = message.value(QStringLiteral("frequency"), 0xFFFF).toInt();
    if (frequency != 0xFFFF)
        qDebug().noquote() << tr_("received_acquisition_frequency") + QStringLiteral(": ")
                + QString::number(frequency / 10.0) + tr_("seconds");
    const Form form = formFromReply(message);
    m_isCurrent = form.isCurrent;
    m_option = form.option;
    m_measured1->setText(form.fields.measured1);
    m_measured2->setText(form.fields.measured2);
    m_converted1->setText(form.fields.converted1);
    m_converted2->setText(form.fields.converted2);
    m_decimals->setText(form.fields.decimals);
    m_unit->setText(form.fields.unit);
    showForm();
    showBusy();
    ToastUtil::showInfo(tr_("query_params_success"));
}

void D9SetConversionRulesDesktopPage::_onQuery()
{
    if (!m_device || isQuerying())
        return;
    m_query->send(kQueryCommand, {}, { QStringLiteral("d9Params") });
    showBusy();
}

void D9SetConversionRulesDesktopPage::_onConfirm()
{
    if (!m_device || isSaving())
        return;
    const Built payload = buildWritePayload(form());
    if (!payload.ok()) {
        ToastUtil::showError(tr_(payload.errorKey));
        return;
    }
    // Every 0x1302 is reported as a success; anything else is left to the
    // time-out rather than taken for an answer.
    DeviceCommandRequest::Options options;
    options.refusal = DeviceCommandRequest::Refusal::KeepsWaiting;
    m_save->send(kWriteCommand, payload.bytes, { QStringLiteral("setConversionRuleResult") }, options);
    showBusy();
}

void D9SetConversionRulesDesktopPage::_onSelectOption(int option)
{
    m_option = option;
    if (const auto range = presetRange(option)) {
        m_measured1->setText(formatValue(range->first));
        m_measured2->setText(formatValue(range->second));
    }
    showForm();
}

void D9SetConversionRulesDesktopPage::selectChannel(bool current)
{
    // The option and every text stay; a write then uses the new kind.
    m_isCurrent = current;
    showForm();
}

void D9SetConversionRulesDesktopPage::showForm()
{
    m_currentRow->showChecked(m_isCurrent);
    m_voltageRow->showChecked(!m_isCurrent);
    const QList<int> listed = optionsFor(m_isCurrent);
    for (auto it = m_optionRows.cbegin(); it != m_optionRows.cend(); ++it) {
        m_conversionCard->setRowShown(it.value(), listed.contains(it.key()));
        it.value()->showChecked(it.key() == m_option);
    }
    Parts::setCardShown(m_paramCard, m_option != NoConversion);
    const bool preset = presetRange(m_option).has_value();
    Parts::setFieldReadOnly(m_measured1, preset);
    Parts::setFieldReadOnly(m_measured2, preset);
    const QString unit = QStringLiteral("(") + (m_isCurrent ? QStringLiteral("mA") : QStringLiteral("V"))
        + QStringLiteral(")");
    m_measured1Caption->setText(tr_("measured_value_1") + unit);
    m_measured2Caption->setText(tr_("measured_value_2") + unit);
}

void D9SetConversionRulesDesktopPage::showBusy()
{
    // Each button stays usable while the other operation waits.
    m_queryButton->setBusy(isQuerying());
    m_queryButton->setEnabled(!isQuerying());
    m_confirmButton->setBusy(isSaving());
    m_confirmButton->setEnabled(!isSaving());
}
