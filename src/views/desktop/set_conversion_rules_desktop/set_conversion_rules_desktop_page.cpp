#include "views/desktop/set_conversion_rules_desktop/set_conversion_rules_desktop_page.h"

#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/decimal_text.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"
#include "widgets/app_theme.h"
#include "widgets/conversion_page_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace
{

QString fieldText(double v)
{
    return formatShortest(v);
}

double typedNumber(const QString& text)
{
    // Anything that is not a finite decimal number is kept as 0.
    return parseDecimalText(text).value_or(0.0);
}

} // namespace

SetConversionRulesDesktopPage::SetConversionRulesDesktopPage(PageServices services, QWidget* parent)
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
    if (StorageService* storage = m_services.storage)
        if (const auto stored = storage->getConversionRules(m_device->deviceId))
            m_rules = ConversionRules::fromJson(*stored);

    QVBoxLayout* column
        = ConversionPageParts::buildFrame(this, outer, QStringLiteral("set_conversion_rules"));
    QWidget* body = column->parentWidget();
    column->addWidget(ConversionPageParts::buildDeviceCard(*m_device, body));
    column->addWidget(ConversionPageParts::buildSectionTitle(
        QStringLiteral("🌡"), QStringLiteral("standard_sensors"), body));
    column->addWidget(_buildSensorCard(0, 5, body));
    column->addWidget(ConversionPageParts::buildSectionTitle(
        QStringLiteral("⚙"), QStringLiteral("custom_linear_conversion"), body));
    column->addWidget(_buildSensorCard(6, 11, body));
    column->addWidget(_buildParamConfigCard(body));
    column->addStretch(1);
    outer->addWidget(_buildBottomBar(this));

    showSelection();
    applyTheme();
}

void SetConversionRulesDesktopPage::applyTheme()
{
    m_appliedTheme = int(AppTheme::currentIsDark());
    setStyleSheet(ConversionPageParts::styleSheet());
}

void SetConversionRulesDesktopPage::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: restyle only when the theme changed.
    if (m_device && (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    QWidget::changeEvent(e);
}

QWidget* SetConversionRulesDesktopPage::_buildSensorCard(int first, int last, QWidget* parent)
{
    auto* card = new ConversionOptionCard(parent);
    for (int i = first; i <= last; ++i) {
        auto* row = card->addRow(tr_(ConversionRules::optionKey(i)));
        connect(row, &QPushButton::clicked, this, [this, i] { select(i); });
        m_rows.append(row);
    }
    return card;
}

QWidget* SetConversionRulesDesktopPage::_buildParamConfigCard(QWidget* parent)
{
    m_paramCard = ConversionPageParts::buildCard(parent);
    auto* col = new QVBoxLayout(m_paramCard);
    col->setContentsMargins(16, 8, 16, 8);
    col->setSpacing(4);
    auto* head = new QHBoxLayout;
    m_paramChip = new QLabel(m_paramCard);
    m_paramChip->setObjectName(QStringLiteral("rangeChip"));
    head->addWidget(m_paramChip);
    auto* title = new QLabel(tr_("parameter_configuration"), m_paramCard);
    title->setObjectName(QStringLiteral("sectionHeading"));
    head->addWidget(title, 1);
    col->addLayout(head);
    auto* explain = new QLabel(tr_("set_data1_data2_description"), m_paramCard);
    explain->setObjectName(QStringLiteral("dimText"));
    explain->setWordWrap(true);
    col->addWidget(explain);
    col->addWidget(_buildParamInputRow(m_paramCard));
    return m_paramCard;
}

QWidget* SetConversionRulesDesktopPage::_buildParamInputRow(QWidget* parent)
{
    auto* rowWidget = new QWidget(parent);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(12);
    auto column = [&](int stretch) {
        auto* c = new QVBoxLayout;
        c->setSpacing(2);
        row->addLayout(c, stretch);
        return c;
    };
    // The captions "Data1" and "Data2" stand as they are in every language;
    // "unit" has no entry in the translation table and shows its key.
    m_data1 = ConversionPageParts::buildInputField(
        QStringLiteral("Data1"), QStringLiteral("start_value"), true, column(2), rowWidget);
    m_data2 = ConversionPageParts::buildInputField(
        QStringLiteral("Data2"), QStringLiteral("end_value"), true, column(2), rowWidget);
    m_unit = ConversionPageParts::buildInputField(
        tr_("unit"), QStringLiteral("example_v"), false, column(1), rowWidget);
    auto entry = [this]() -> ConversionLinearEntry* {
        if (!ConversionRules::isLinear(m_rules.conversionCheck))
            return nullptr;
        return &m_rules.conversionList[size_t(m_rules.conversionCheck - ConversionRules::kFirstLinear)];
    };
    connect(m_data1, &QLineEdit::textEdited, this, [entry](const QString& t) {
        if (auto* e = entry())
            e->data1 = typedNumber(t);
    });
    connect(m_data2, &QLineEdit::textEdited, this, [entry](const QString& t) {
        if (auto* e = entry())
            e->data2 = typedNumber(t);
    });
    connect(m_unit, &QLineEdit::textEdited, this, [entry](const QString& t) {
        if (auto* e = entry())
            e->unit = t;
    });
    return rowWidget;
}

QWidget* SetConversionRulesDesktopPage::_buildBottomBar(QWidget* parent)
{
    QHBoxLayout* row = ConversionPageParts::buildBottomBar(parent);
    QWidget* bar = row->parentWidget();
    m_cancel = new QPushButton(tr_("cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new QPushButton(tr_("save_settings"), bar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    for (auto* b : { m_cancel, m_save }) {
        b->setFixedHeight(ConversionPageParts::kButtonHeight);
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b, 1);
    }
    connect(m_cancel, &QPushButton::clicked, this, [] { Router::back(); });
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });
    return bar;
}

void SetConversionRulesDesktopPage::select(int index)
{
    if (index == m_rules.conversionCheck)
        return;
    m_rules.conversionCheck = index;
    showSelection();
}

void SetConversionRulesDesktopPage::showSelection()
{
    const int selected = m_rules.conversionCheck;
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* row = static_cast<ConversionOptionRow*>(m_rows[i]);
        row->showChecked(i == selected);
    }
    const bool linear = ConversionRules::isLinear(selected);
    ConversionPageParts::setCardShown(m_paramCard, linear);
    if (!linear)
        return;
    const auto& e = m_rules.conversionList[size_t(selected - ConversionRules::kFirstLinear)];
    m_paramChip->setText(tr_(ConversionRules::optionKey(selected)));
    m_data1->setText(fieldText(e.data1));
    m_data2->setText(fieldText(e.data2));
    m_unit->setText(e.unit);
}

QCoro::Task<void> SetConversionRulesDesktopPage::_save()
{
    if (!m_device || m_saving)
        co_return;
    m_saving = true;
    QPointer<SetConversionRulesDesktopPage> self(this);
    const QString deviceId = m_device->deviceId;
    const nlohmann::json record = m_rules.toJson();
    bool saved = false;
    if (StorageService* storage = m_services.storage)
        saved = co_await storage->saveConversionRules(deviceId, record);
    if (!self)
        co_return;
    m_saving = false;
    if (!saved) {
        // The page stays open with the working copy, so nothing typed is lost.
        ToastUtil::showError(tr_("save_failed"));
        co_return;
    }
    ToastUtil::showSuccess(tr_("saved"));
    Router::back();
}
