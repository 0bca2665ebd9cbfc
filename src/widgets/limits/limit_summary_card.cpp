/*
 * Builds the card's widgets once in the constructor and leaves the figures blank until refresh()
 * pulls them from the controller. Nothing here listens to the controller, so the owner has to call
 * refresh() after a change. The doughnut and the labels live as long as the card, which is why
 * refresh() and the text getters use them without null checks. Those getters report what the
 * widgets show at that moment, not the controller's current state.
 */
#include "widgets/limits/limit_summary_card.h"

#include "controllers/limits/limit_controller.h"
#include "controllers/limits/limit_family.h"
#include "platform/host_settings.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/chart_doughnut.h"
#include "widgets/learn_more_button.h"
#include "widgets/limits/limit_page_style.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace Style = LimitPageStyle;

LimitSummaryCard::LimitSummaryCard(const LimitController& controller, QWidget* parent)
    : LimitSummaryCard(controller, Layout::Desktop, parent)
{
}

// The controller is kept by reference, so it must outlive the last call to refresh(). Colours are
// read from the theme while building; a change of theme needs a new card.
LimitSummaryCard::LimitSummaryCard(const LimitController& controller, Layout layout, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    const bool phone = layout == Layout::Phone;
    // Kept because refresh() writes the points' markup anew each time and needs the layout's
    // weight for it.
    m_phone = phone;
    setObjectName(QStringLiteral("limitSummaryCard"));
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(phone ? 12 : 16, 8, phone ? 12 : 16, 14);
    column->setSpacing(8);

    auto* helpRow = new QHBoxLayout;
    // The leading stretch pushes the help button to the row's end.
    helpRow->addStretch(1);
    LearnMoreButton::Style helpStyle;
    helpStyle.backgroundColor = ext.cardBackgroundColor;
    helpStyle.borderRadius = 12;
    auto* help = new LearnMoreButton(HostSettings::notificationHelpUrl(), helpStyle, this);
    help->setObjectName(QStringLiteral("limitHelp"));
    helpRow->addWidget(help);
    column->addLayout(helpRow);

    auto* panel = Style::card(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(phone ? 12 : 16, 12, phone ? 12 : 16, 12);
    row->setSpacing(phone ? 12 : 16);
    row->addWidget(buildChart(panel, phone ? 96 : 120), 0, Qt::AlignVCenter);
    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    // Filled by refresh(): the controller receives its device after the card
    // is built.
    m_name = Style::title(QString(), panel, phone ? 15 : 17);
    info->addWidget(m_name);
    m_id = Style::pale(QString(), panel);
    info->addWidget(m_id);
    info->addSpacing(6);
    auto* left = new QVBoxLayout;
    m_count = new QLabel(panel);
    m_count->setObjectName(QStringLiteral("limitText"));
    m_count->setWordWrap(true);
    left->addWidget(m_count);
    left->addWidget(Style::pale(tr_("max_20_per_day"), panel));
    if (!phone)
        left->addStretch(1);
    auto* right = new QVBoxLayout;
    m_points = new QLabel(panel);
    m_points->setObjectName(QStringLiteral("limitText"));
    m_points->setWordWrap(true);
    // refresh() puts markup around the figure, so the format is fixed instead of being guessed
    // from the text; whatever plain text goes in must be escaped.
    m_points->setTextFormat(Qt::RichText);
    right->addWidget(m_points);
    right->addWidget(Style::pale(tr_("phone_costs_2_sms_costs_1"), panel));
    if (!phone)
        right->addStretch(1);
    if (phone) {
        // One column: the count, its daily bound, the points and their costs.
        info->addLayout(left);
        info->addLayout(right);
    } else {
        auto* halves = new QHBoxLayout;
        halves->setSpacing(12);
        halves->addLayout(left, 1);
        halves->addLayout(right, 1);
        info->addLayout(halves);
    }
    info->addStretch(1);
    row->addLayout(info, 1);
    column->addWidget(panel);
    // Runs once all of the panel's labels exist, since it finds them by search. The instruction
    // lines below belong to the card and not to the panel, so they keep their own colour.
    if (phone)
        fixPhoneTextColours(panel);

    for (const char* key :
        { "exceed_limit_instruction_1", "exceed_limit_instruction_2", "exceed_limit_instruction_3" }) {
        auto* line = new QLabel(tr_(key), this);
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                .arg(cssColor(Style::withAlpha(ext.textColor, 0.8))));
        column->addWidget(line);
    }
    column->addStretch(1);
}

// Slice 0 is what was sent and slice 1 what remains; refresh() and the getters rely on this order.
// Both start at 0.
QWidget* LimitSummaryCard::buildChart(QWidget* parent, int size)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const LimitFamily& family = m_controller.family();
    QList<ChartSlice> slices;
    for (const auto& [sent, color] :
        { std::pair { true, ext.headerForegroundColor }, std::pair { false, ext.headerBackgroundColor } }) {
        // Each slice in its header colour out to its rim, as the pages fix it.
        slices.append({ family.doughnutLabel(sent), 0, color, QColor(), 0 });
    }
    m_doughnut = new ChartDoughnut(parent);
    m_doughnut->setObjectName(QStringLiteral("limitDailyChart"));
    m_doughnut->setSlices(slices, 0.7);
    m_doughnut->setFixedSize(size, size);
    if (family.doughnutTooltip)
        m_doughnut->onHovered([doughnut = m_doughnut](int slice, bool on) {
            const QList<ChartSlice> now = doughnut->slices();
            if (on && slice < now.size())
                QToolTip::showText(QCursor::pos(),
                    now[slice].label + QStringLiteral(": ") + QString::number(now[slice].value));
            else
                QToolTip::hideText();
        });
    // A layout on the chart itself stretches the centre label over the whole doughnut, which puts
    // its text in the hole.
    auto* overlay = new QVBoxLayout(m_doughnut);
    overlay->setContentsMargins(0, 0, 0, 0);
    // The chart's size picks the font: the phone's 96 gives 16, the desktop's 120 gives 18.
    m_centre = Style::title(QString(), m_doughnut, size < 120 ? 16 : 18);
    m_centre->setAlignment(Qt::AlignCenter);
    // The label covers the chart, so without this it would take the mouse and the slices would get
    // no hover.
    m_centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->addWidget(m_centre);
    return m_doughnut;
}

void LimitSummaryCard::fixPhoneTextColours(QWidget* panel)
{
    // The phone's card keeps its texts near-black and grey in both themes;
    // the name is semi-bold there.
    const QString nearBlack = cssColor(QColor(0, 0, 0, 222));
    const QString grey = cssColor(QColor::fromRgba(Style::kGrey));
    // The search is recursive and also reaches the centre label inside the doughnut, which is
    // styled on its own below.
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (label == m_centre)
            continue;
        const bool pale = label->objectName() == QStringLiteral("limitPale") || label == m_id;
        label->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(pale ? grey : nearBlack));
    }
    m_centre->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(nearBlack));
    QFont f = m_name->font();
    f.setWeight(QFont::DemiBold);
    m_name->setFont(f);
    // Replaces the sheet set in the loop, so the colour has to be given again along with the
    // weight.
    m_name->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600; background: transparent;").arg(nearBlack));
}

// With 7 sent the slices are 7 and 13 and the centre reads 7/20. With 23 sent the remainder stops
// at 0, while the centre still reads 23/20.
void LimitSummaryCard::refresh()
{
    // Without a device the name and the id are emptied, so nothing of an earlier one stays on
    // show.
    const std::optional<DeviceModel>& device = m_controller.device();
    m_name->setText(device ? device->deviceName : QString());
    m_id->setText(device ? device->deviceId : QString());
    const qint64 n = m_controller.dailyExceedCount();
    m_doughnut->setValue(0, double(n));
    m_doughnut->setValue(1, double(std::max<qint64>(0, kDailyMax - n)));
    m_centre->setText(QStringLiteral("%1/%2").arg(n).arg(kDailyMax));
    m_count->setText(
        trParams(QStringLiteral("sent_today_count"), { { QStringLiteral("count"), QString::number(n) } }));
    // The phone's figure is semi-bold, the desktop's bold.
    const QString figure = m_phone ? QStringLiteral(" <span style=\"color:%1; font-weight:600\">%2</span>")
                                   : QStringLiteral(" <b style=\"color:%1\">%2</b>");
    // The translation is escaped because the label takes rich text. The figure's placeholders are
    // filled before the two are joined, so a percent sign in the translation takes no argument.
    m_points->setText(tr_("phone_sms_points").toHtmlEscaped()
        + figure.arg(QColor::fromRgba(Style::kBlue).name()).arg(m_controller.alertPoints()));
}

QString LimitSummaryCard::nameText() const
{
    return m_name->text();
}

QString LimitSummaryCard::idText() const
{
    return m_id->text();
}

QString LimitSummaryCard::centreText() const
{
    return m_centre->text();
}

// The chart holds doubles; refresh() stores whole counts, so the cast drops no fraction.
QList<int> LimitSummaryCard::sliceValues() const
{
    QList<int> out;
    for (const ChartSlice& s : m_doughnut->slices())
        out << int(s.value);
    return out;
}

QStringList LimitSummaryCard::sliceLabels() const
{
    QStringList out;
    for (const ChartSlice& s : m_doughnut->slices())
        out << s.label;
    return out;
}

QString LimitSummaryCard::countText() const
{
    return m_count->text();
}

QString LimitSummaryCard::pointsText() const
{
    return m_points->text();
}
