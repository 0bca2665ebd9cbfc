#include "views/desktop/set_conversion_rules_desktop/set_conversion_rules_desktop_page.h"

#include "app/app_theme.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/decimal_text.h"
#include "views/placeholder_page.h"
#include "views/route_pages.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

// One option of the twelve: a radio mark, the option's text and, while
// selected, a check mark; selection is drawn by the "selected" property.
class ConversionOptionRow : public QPushButton
{
public:
    ConversionOptionRow(int index, QWidget* parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("conversionOption"));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(48);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(12);
        m_mark = new QLabel(this);
        m_mark->setObjectName(QStringLiteral("optionMark"));
        row->addWidget(m_mark);
        m_text = new QLabel(tr_(ConversionRules::optionKey(index)), this);
        m_text->setObjectName(QStringLiteral("optionText"));
        row->addWidget(m_text, 1);
        m_check = new QLabel(QStringLiteral("✓"), this);
        m_check->setObjectName(QStringLiteral("optionCheck"));
        row->addWidget(m_check);
        for (auto* l : { m_mark, m_text, m_check })
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        showChecked(false);
    }

    void showChecked(bool on)
    {
        m_mark->setText(on ? QStringLiteral("◉") : QStringLiteral("○"));
        m_check->setVisible(on);
        QFont f = m_text->font();
        f.setBold(on);
        m_text->setFont(f);
    }

private:
    QLabel* m_mark = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_check = nullptr;
};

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

SetConversionRulesDesktopPage::SetConversionRulesDesktopPage(QWidget* parent)
    : QWidget(parent)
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
    if (const auto stored = StorageService::instance().getConversionRules(m_device->deviceId))
        m_rules = ConversionRules::fromJson(*stored);

    outer->addWidget(new PageAppBar(tr_("set_conversion_rules"), true, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(20, 20, 20, 20);
    auto* body = new QWidget(content);
    body->setMaximumWidth(640);
    centre->addStretch(1);
    centre->addWidget(body, 100);
    centre->addStretch(1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_buildDeviceCard(body));
    column->addWidget(_buildSectionTitle(QStringLiteral("🌡"), QStringLiteral("standard_sensors"), body));
    column->addWidget(_buildSensorCard(0, 5, body));
    column->addWidget(
        _buildSectionTitle(QStringLiteral("⚙"), QStringLiteral("custom_linear_conversion"), body));
    column->addWidget(_buildSensorCard(6, 11, body));
    column->addWidget(_buildParamConfigCard(body));
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    outer->addWidget(_buildBottomBar(this));

    showSelection();
    applyTheme();

    // Fade in over 400 ms, easing out.
    auto* fade = new QGraphicsOpacityEffect(content);
    fade->setOpacity(0.0);
    content->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(400);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QPropertyAnimation::finished, content,
        [content] { content->setGraphicsEffect(nullptr); });
    animation->start();
}

void SetConversionRulesDesktopPage::applyTheme()
{
    m_appliedTheme = int(AppTheme::currentIsDark());
    const auto& e = AppThemeExtension::current();
    const QString text = cssColor(e.textColor);
    const QString accent = cssColor(e.accentColor);
    QColor dim = e.textColor;
    dim.setAlphaF(0.6);
    QColor line = e.textColor;
    line.setAlphaF(0.1);
    QColor tint = e.accentColor;
    tint.setAlphaF(0.12);
    setStyleSheet(QStringLiteral(
        "#conversionCard { background: %1; border-radius: 12px; }"
        "#saveBar { background: %1; }"
        "#sectionHeading { color: %2; font-size: 15px; font-weight: 600; }"
        "#dimText { color: %3; font-size: 13px; }"
        "#infoValue { color: %2; font-size: 14px; }"
        "#accentText, #optionMark, #optionCheck { color: %4; font-size: 16px; }"
        "#optionText { color: %2; font-size: 14px; }"
        "#optionSeparator { background: %5; margin: 0 16px; }"
        "#conversionOption { background: transparent; border: none; text-align: left; }"
        "#conversionOption:checked { background: %6; }"
        "#rangeChip { color: %4; background: %6; border-radius: 10px; padding: 2px 10px; }"
        "#conversionField { color: %2; background: %7; border: 1px solid %5; border-radius: 6px;"
        " padding: 0 8px; }"
        "#cancelButton { color: %4; background: transparent; border: 1px solid %4; border-radius: 8px; }"
        "#saveButton { color: white; background: %4; border: none; border-radius: 8px; }")
                      .arg(cssColor(e.cardBackgroundColor), text, cssColor(dim), accent, cssColor(line),
                          cssColor(tint), cssColor(e.inputBackgroundColor)));
}

void SetConversionRulesDesktopPage::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: restyle only when the theme changed.
    if (m_device && (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    QWidget::changeEvent(e);
}

QWidget* SetConversionRulesDesktopPage::_buildDeviceCard(QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("conversionCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 14, 16, 14);
    auto* heading = new QLabel(tr_("device_info"), card);
    heading->setObjectName(QStringLiteral("sectionHeading"));
    col->addWidget(heading);
    auto* row = new QHBoxLayout;
    row->addWidget(_buildDeviceInfoItem(QStringLiteral("device_id"), m_device->deviceId, card), 1);
    row->addWidget(_buildDeviceInfoItem(QStringLiteral("device_name"), m_device->deviceName, card), 1);
    col->addLayout(row);
    return card;
}

QWidget* SetConversionRulesDesktopPage::_buildDeviceInfoItem(
    const QString& labelKey, const QString& value, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* col = new QVBoxLayout(item);
    col->setContentsMargins(0, 6, 0, 0);
    col->setSpacing(2);
    auto* label = new QLabel(tr_(labelKey), item);
    label->setObjectName(QStringLiteral("dimText"));
    col->addWidget(label);
    auto* text = new QLabel(item);
    text->setObjectName(QStringLiteral("infoValue"));
    text->setMinimumWidth(40);
    // One line, cut with an ellipsis when it does not fit.
    const QString shown = text->fontMetrics().elidedText(value, Qt::ElideRight, 260);
    text->setText(shown);
    text->setToolTip(shown == value ? QString() : value);
    col->addWidget(text);
    return item;
}

QWidget* SetConversionRulesDesktopPage::_buildSectionTitle(
    const QString& icon, const QString& key, QWidget* parent)
{
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(4, 8, 0, 0);
    row->setSpacing(8);
    auto* mark = new QLabel(icon, title);
    mark->setObjectName(QStringLiteral("accentText"));
    row->addWidget(mark);
    auto* text = new QLabel(tr_(key), title);
    text->setObjectName(QStringLiteral("sectionHeading"));
    row->addWidget(text, 1);
    return title;
}

QWidget* SetConversionRulesDesktopPage::_buildSensorCard(int first, int last, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("conversionCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(0);
    for (int i = first; i <= last; ++i) {
        auto* row = new ConversionOptionRow(i, card);
        connect(row, &QPushButton::clicked, this, [this, i] { select(i); });
        m_rows.append(row);
        col->addWidget(row);
        if (i != last) {
            auto* line = new QFrame(card);
            line->setObjectName(QStringLiteral("optionSeparator"));
            line->setFixedHeight(1);
            col->addWidget(line);
        }
    }
    return card;
}

QWidget* SetConversionRulesDesktopPage::_buildParamConfigCard(QWidget* parent)
{
    m_paramCard = new QWidget(parent);
    m_paramCard->setObjectName(QStringLiteral("conversionCard"));
    m_paramCard->setAttribute(Qt::WA_StyledBackground);
    auto* col = new QVBoxLayout(m_paramCard);
    col->setContentsMargins(16, 14, 16, 16);
    col->setSpacing(8);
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
        c->setSpacing(4);
        row->addLayout(c, stretch);
        return c;
    };
    // The captions "Data1" and "Data2" stand as they are in every language;
    // "unit" has no entry in the translation table and shows its key.
    m_data1 = _buildInputField(
        QStringLiteral("Data1"), QStringLiteral("start_value"), true, column(2), rowWidget);
    m_data2
        = _buildInputField(QStringLiteral("Data2"), QStringLiteral("end_value"), true, column(2), rowWidget);
    m_unit = _buildInputField(tr_("unit"), QStringLiteral("example_v"), false, column(1), rowWidget);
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

QLineEdit* SetConversionRulesDesktopPage::_buildInputField(
    const QString& caption, const QString& hintKey, bool numeric, QVBoxLayout* into, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("dimText"));
    into->addWidget(label);
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("conversionField"));
    field->setPlaceholderText(tr_(hintKey));
    field->setMinimumHeight(36);
    if (numeric)
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    into->addWidget(field);
    return field;
}

QWidget* SetConversionRulesDesktopPage::_buildBottomBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("saveBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(16);
    m_cancel = new QPushButton(tr_("cancel"), bar);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = new QPushButton(tr_("save_settings"), bar);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setDefault(true);
    for (auto* b : { m_cancel, m_save }) {
        b->setMinimumHeight(40);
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
        row->setChecked(i == selected);
        row->showChecked(i == selected);
    }
    const bool linear = ConversionRules::isLinear(selected);
    m_paramCard->setVisible(linear);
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
    const bool saved = co_await StorageService::instance().saveConversionRules(deviceId, record);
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
