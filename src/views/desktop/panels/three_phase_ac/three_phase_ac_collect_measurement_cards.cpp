/*
 * Builds three phase cards and a totals card in a row and writes each new reading into them. The
 * constructor creates the labels once and keeps them in the Card records of m_phases. On refresh
 * the reading, limit states and energy counters are gathered in one Reading, from which the cards'
 * texts, visibility and "exceeded" properties are set; the style sheet colours by that property.
 * Layouts that may be stacked are collected in m_flows while building, and resizeEvent turns them.
 * A click on an alert row passes through eventFilter, which shows the message stored at the last
 * refresh in the one shared bubble.
 */
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_measurement_cards.h"

#include "controllers/panel/families/ac_shared/ac_panel_parameters.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_a9_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"
#include "models/ac_measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/three_phase_ac_format_util.h"
#include "widgets/app_theme.h"
#include "widgets/hint_bubble.h"
#include "widgets/panel/measurement_card.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

using namespace ThreePhaseACCollect;

namespace
{

// Besides the badges, these letters name the blocks ("phaseA_voltage") and, in lower case, form
// the measurement keys ("phase_a_voltage"), so a changed letter also changes which values are
// looked up.
const char* const kLetters[3] = { "A", "B", "C" };
const char* const kPhaseColours[3] = { "#F44336", "#FFA000", "#2196F3" };
const QString kDash = PanelCardModel::noValue();

// Positions in limitKeys(): the phases' three come first.
constexpr int kTotalPowerLimit = 9;
// Before the total, phase p has its voltage, current and power at p * 3, p * 3 + 1 and p * 3 + 2:
// the current of phase B is at 4, the power of phase C at 8.
constexpr int kNeutralLimit = 10;
// The first of three in phase order: A at 11, B at 12, C at 13. Like the neutral limit, these are
// read on the A9 only.
constexpr int kTemperatureLimit = 11;

// The formatter gives its parts as a list, joined here with a space; without a value the dash
// stands alone, with no unit.
QString wattsText(const std::optional<double>& w, bool reactive = false)
{
    return w ? formatThreePhaseACPower(*w, reactive).join(QLatin1Char(' ')) : kDash;
}

// The role becomes the object name, which the style sheet's selectors match; a role the sheet does
// not name gets none of its look.
QLabel* label(const QString& text, const char* role, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(role));
    // Labels keep their text; values take what is left and are cut short
    // rather than widen the card.
    if (qstrcmp(role, "tpValue") == 0 || qstrcmp(role, "tpLimits") == 0)
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// Where a label's text stands inside it (a value takes the row's width and
// shows its text at one end).
QRect shownText(const QLabel* l)
{
    const QRect inside = l->contentsRect();
    // Cut to the label's inside, so a text wider than its label counts only for the part that has
    // room.
    const QSize text = l->fontMetrics().size(0, l->text()).boundedTo(inside.size());
    // A text 40 wide, aligned right in an inside 100 wide, gives a rectangle that starts 60 from
    // the left edge.
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, inside);
}

// A power line's limits: within them each arrow blue beside its grey number,
// beyond them the whole line in the alarm colour (the style sheet's).
QString limitLineHtml(const QString& line, bool exceeded)
{
    // Escaping comes first, or the ampersands of the non-breaking spaces would be escaped too.
    // Those spaces keep a limit and its unit on one line.
    QString html = line.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    if (exceeded)
        return html;
    // Done after the spaces are replaced, because the span tag holds a space of its own that must
    // stay a plain one. In the alarm state this step is skipped, as a span's colour would win over
    // the style sheet's.
    for (const QString& arrow : { QStringLiteral("↑"), QStringLiteral("↓") })
        html.replace(arrow, QStringLiteral("<span style=\"color:#2196F3\">%1</span>").arg(arrow));
    return html;
}

// A property selector in a style sheet is not evaluated again when the property changes, so the
// widget is unpolished and polished by hand. An unchanged value returns early, which spares that
// work on most refreshes of a steady reading.
void restyle(QWidget* w, const char* property, const QVariant& value)
{
    if (w->property(property) == value)
        return;
    w->setProperty(property, value);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

}

ThreePhaseACCollectMeasurementCards::ThreePhaseACCollectMeasurementCards(Model model, QWidget* parent)
    : PanelCardsView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("threePhaseCards"));
    // As high as the lines need: the chart below takes what is left.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Divider, labels and limits take the theme's text colour at 0.1, 0.7 and 0.5 opacity. The
    // card's border is there within the limits too, only transparent, so the alarm colour appears
    // without moving the contents.
    const AppThemeExtension& ext = AppThemeExtension::current();
    QColor divider = ext.textColor;
    divider.setAlphaF(0.1f);
    QColor dim = ext.textColor;
    dim.setAlphaF(0.7f);
    QColor faint = ext.textColor;
    faint.setAlphaF(0.5f);
    // One style sheet for the look; the states are dynamic properties.
    setStyleSheet(
        QStringLiteral("#tpCard { background: %1; border-radius: 12px; border: 1px solid transparent; }"
                       "#tpCard[exceeded=\"true\"] { border-color: #FF9800; }"
                       "#tpBadge { color: white; border-radius: 4px; font-weight: bold; }"
                       "#tpDivider { background: %2; }"
                       "#tpLabel { color: %3; font-size: 12px; }"
                       "#tpValue { font-weight: bold; font-size: 12px; }"
                       "#tpValue[exceeded=\"true\"], #tpArrow { color: #FF9800; }"
                       "#tpArrow { font-size: 12px; }"
                       "#tpNeutralLabel { color: %3; font-size: 13px; }"
                       "#tpNeutralValue { font-weight: bold; font-size: 14px; }"
                       "#tpNeutralValue[exceeded=\"true\"] { color: #FF9800; }"
                       "#tpLimits { color: %4; font-size: 11px; }"
                       "#tpLimits[exceeded=\"true\"] { color: #FF9800; }"
                       "#tpHeading { font-weight: bold; font-size: 12px; }")
            .arg(cssColor(ext.cardBackgroundColor), cssColor(divider), cssColor(dim), cssColor(faint)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    // The phases go in first and the totals last, each with stretch 1, so the four cards share the
    // width equally.
    for (int p = 0; p < 3; ++p)
        row->addWidget(buildPhase(p), 1);
    row->addWidget(buildTotals(), 1);
    m_hint = new HintBubble(360, 3000, this);
    m_hint->setLayerName(QStringLiteral("exceedBubbleLayer"));
    // Over its row the bubble hides no value or limit of the cards (on
    // narrow cards the frequency's stands right above the neutral row): it
    // slides along its row instead.
    m_hint->setAvoid([this](const QWidget* window) {
        // Gathered when the bubble asks, so texts, visibility and stacking are those of the
        // moment. The rectangles are in the coordinates of the window passed in; a hidden limit
        // line or an empty text claims no room.
        QList<QRect> out;
        for (const QLabel* l : findChildren<QLabel*>())
            if ((l->objectName() == QLatin1String("tpValue") || l->objectName() == QLatin1String("tpLimits")
                    || l->objectName() == QLatin1String("tpNeutralValue"))
                && l->isVisibleTo(window) && !l->text().isEmpty())
                out << shownText(l).translated(l->mapTo(window, QPoint(0, 0)));
        return out;
    });
}

// The bubble goes with the cards, before the rows it names.
ThreePhaseACCollectMeasurementCards::~ThreePhaseACCollectMeasurementCards()
{
    // Here m_phases and the other members still exist; child widgets left to the base class are
    // deleted only after these members are gone.
    delete m_hint;
}

// Fills m_phases[phase] with the labels that refreshPhase writes to. From top to bottom stand the
// badge, the voltage and current blocks, a divider, and the power lines beside the energy
// counters.
QWidget* ThreePhaseACCollectMeasurementCards::buildPhase(int phase)
{
    Card& card = m_phases[phase];
    card.frame = new QFrame(this);
    card.frame->setObjectName(QStringLiteral("tpCard"));
    card.frame->setProperty("exceeded", false);
    auto* column = new QVBoxLayout(card.frame);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(4);
    auto* badge = new QLabel(QString::fromLatin1(kLetters[phase]), card.frame);
    badge->setObjectName(QStringLiteral("tpBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(20, 20);
    QColor colour(QString::fromLatin1(kPhaseColours[phase]));
    colour.setAlphaF(0.9f);
    badge->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(colour)));
    column->addWidget(badge);
    auto* blocks = new QHBoxLayout();
    blocks->setSpacing(4);
    // Registered for resizeEvent; a layout left out of m_flows stays side by side in a narrow
    // window.
    m_flows << blocks;
    const char* const keys[2] = { "voltage", "current" };
    const char* const units[2] = { "V", "A" };
    // Blocks are stored by loop position and fetched in refreshPhase by Voltage and Current, so
    // the order of both arrays must agree with those indices.
    for (int b = 0; b < 2; ++b) {
        MeasurementCardItem item { QLatin1String(units[b]), true };
        item.arrowColor = QColor(0x21, 0x96, 0xF3);
        auto* block = new MeasurementCard(tr_(keys[b]), { item }, card.frame);
        block->setObjectName(
            QStringLiteral("phase%1_%2").arg(QLatin1String(kLetters[phase]), QLatin1String(keys[b])));
        block->layout()->setContentsMargins(4, 2, 4, 2);
        // Beyond a limit the phase card takes the alarm border, the block none.
        block->setFrameless(true);
        blocks->addWidget(block, 1);
        card.blocks[b] = block;
    }
    column->addLayout(blocks);
    auto* line = new QWidget(card.frame);
    line->setObjectName(QStringLiteral("tpDivider"));
    // Lets the bare widget paint the background that the style sheet gives it.
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    column->addWidget(line);
    auto* lower = new QHBoxLayout();
    lower->setSpacing(6);
    m_flows << lower;
    auto* left = new QVBoxLayout();
    left->setSpacing(1);
    auto* power = new QHBoxLayout();
    power->setSpacing(6);
    power->addWidget(label(tr_("active_power"), "tpLabel", card.frame));
    card.powerValue = label(kDash, "tpValue", card.frame);
    power->addWidget(card.powerValue, 1);
    left->addLayout(power);
    card.powerLimits = label(QString(), "tpLimits", card.frame);
    // Set outright rather than detected: beyond a limit the line holds entities but no tags, and
    // detection could take it for plain text and show the entities.
    card.powerLimits->setTextFormat(Qt::RichText);
    left->addWidget(card.powerLimits);
    // The order fixes the indices refreshPhase uses: details[0] is the reactive power, details[1]
    // the power factor.
    for (const char* key : { "reactive_power", "power_factor" }) {
        auto* r = new QHBoxLayout();
        r->setSpacing(6);
        r->addWidget(label(tr_(key), "tpLabel", card.frame));
        card.details << label(kDash, "tpValue", card.frame);
        r->addWidget(card.details.last(), 1);
        left->addLayout(r);
    }
    // The A8 gets no alert row, which is why its refresh returns before setAlert and detailTexts
    // tests alertValue first.
    if (m_model == Model::A9) {
        // 6 between the power factor and the temperature, the column's own
        // spacing included.
        left->addSpacing(6 - left->spacing());
        left->addWidget(buildAlertRow(card, tr_("temperature"), card.frame));
    }
    // Keeps the lines together at the top when the energy column beside them is taller.
    left->addStretch(1);
    lower->addLayout(left, 1);
    lower->addWidget(buildEnergy(card, tr_("energy") + QStringLiteral("(kWh)"), card.frame), 1);
    column->addLayout(lower);
    return card.frame;
}

// Uses the same Card record as a phase, but creates no voltage and current blocks for it; loops
// over blocks must stop at the three phases. Here details[0] is the total reactive power and
// details[1] the frequency.
QWidget* ThreePhaseACCollectMeasurementCards::buildTotals()
{
    Card& card = m_phases[kTotals];
    card.frame = new QFrame(this);
    card.frame->setObjectName(QStringLiteral("tpCard"));
    card.frame->setProperty("exceeded", false);
    auto* column = new QVBoxLayout(card.frame);
    // The A9 starts 16 pixels higher than the A8, as its card carries one row more, the neutral
    // current.
    column->setContentsMargins(8, m_model == Model::A9 ? 12 : 28, 8, 8);
    column->setSpacing(2);
    auto* power = new QHBoxLayout();
    m_flows << power;
    power->addWidget(label(tr_("total_active_power"), "tpLabel", card.frame), 1);
    card.powerValue = label(kDash, "tpValue", card.frame);
    card.powerValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    power->addWidget(card.powerValue, 1);
    column->addLayout(power);
    card.powerLimits = label(QString(), "tpLimits", card.frame);
    card.powerLimits->setTextFormat(Qt::RichText);
    card.powerLimits->setAlignment(Qt::AlignRight);
    column->addWidget(card.powerLimits);
    for (const char* key : { "reactive_power_total", "frequency" }) {
        auto* r = new QHBoxLayout();
        m_flows << r;
        r->addWidget(label(tr_(key), "tpLabel", card.frame), 1);
        card.details << label(kDash, "tpValue", card.frame);
        card.details.last()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(card.details.last(), 1);
        column->addLayout(r);
    }
    if (m_model == Model::A9)
        column->addWidget(buildAlertRow(card, tr_("neutral_current"), card.frame));
    auto* line = new QWidget(card.frame);
    line->setObjectName(QStringLiteral("tpDivider"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addWidget(buildEnergy(card, tr_("total_energy") + QStringLiteral("(kWh)"), card.frame));
    column->addStretch(1);
    return card.frame;
}

// Shared by the phases and the totals, which differ only in the heading. The keys' order fixes
// energy[0] as today, energy[1] as yesterday and energy[2] as the running total, and both refresh
// methods write by these indices.
QWidget* ThreePhaseACCollectMeasurementCards::buildEnergy(Card& card, const QString& heading, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(4, 0, 0, 0);
    lines->setSpacing(1);
    lines->addWidget(label(heading, "tpHeading", box));
    const char* const keys[3] = { "today_colon", "yesterday_colon", "total_colon" };
    for (int i = 0; i < 3; ++i) {
        auto* r = new QHBoxLayout();
        r->setSpacing(6);
        r->addWidget(label(tr_(keys[i]), "tpLabel", box));
        card.energy[i] = label(kDash, "tpValue", box);
        r->addWidget(card.energy[i], 1);
        lines->addLayout(r);
    }
    lines->addStretch(1);
    return box;
}

QWidget* ThreePhaseACCollectMeasurementCards::buildAlertRow(Card& card, const QString& text, QWidget* parent)
{
    card.alertRow = new QWidget(parent);
    card.alertRow->setObjectName(QStringLiteral("tpAlertRow"));
    // A bare widget has no click signal, so the release is caught in eventFilter. The labels
    // inside do not take mouse events themselves, so a click on the text reaches the row as well.
    card.alertRow->installEventFilter(this);
    auto* r = new QHBoxLayout(card.alertRow);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(4);
    card.alertArrow = new QLabel(card.alertRow);
    card.alertArrow->setObjectName(QStringLiteral("tpArrow"));
    card.alertArrow->hide();
    card.alertValue = label(kDash, "tpValue", card.alertRow);
    // Compares addresses, so the card passed in must be the element of m_phases itself, never a
    // copy.
    if (&card != &m_phases[kTotals]) {
        r->addWidget(label(text, "tpLabel", card.alertRow));
        r->addWidget(card.alertArrow);
        r->addWidget(card.alertValue, 1);
        return card.alertRow;
    }
    // The totals' neutral current: its label, larger than the lines above
    // it, with the arrow just after it, and the value at the row's right end;
    // the row stacks the label over the value like the rows above it when
    // the window is narrow.
    m_flows << r;
    auto* name = new QHBoxLayout();
    name->setSpacing(4);
    name->addWidget(label(text, "tpNeutralLabel", card.alertRow));
    name->addWidget(card.alertArrow);
    name->addStretch(1);
    r->addLayout(name, 1);
    // Renamed only after label() has built it as a "tpValue": that role gave it the size policy
    // that lets it be cut short. The new name brings the larger font and is also the one the
    // bubble's avoid list looks for.
    card.alertValue->setObjectName(QStringLiteral("tpNeutralValue"));
    card.alertValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r->addWidget(card.alertValue, 1);
    return card.alertRow;
}

// The flag is what cardExceeded reports and the frame's property is what the style sheet reads;
// changing both here keeps them in step.
void ThreePhaseACCollectMeasurementCards::setExceeded(Card& card, bool on)
{
    if (card.exceeded == on)
        return;
    card.exceeded = on;
    restyle(card.frame, "exceeded", on);
}

// Above wins over below for the arrow and the message; a row without a
// value or within its limits shows neither.
void ThreePhaseACCollectMeasurementCards::setAlert(
    Card& card, const QString& value, bool over, bool under, const QString& message)
{
    card.alertValue->setText(value);
    // Within the limits this sets the down arrow, which does not matter because the next line
    // hides it.
    card.alertArrow->setText(over ? QStringLiteral("↑") : QStringLiteral("↓"));
    card.alertArrow->setVisible(over || under);
    // The empty message is also what makes a click on a row within its limits do nothing in
    // eventFilter.
    card.alertMessage = over || under ? message : QString();
    restyle(card.alertValue, "exceeded", over || under);
}

// What one refresh reads: the reading, its limit states, and the daily and
// total energy counters with the panel's decimals.
struct ThreePhaseACCollectMeasurementCards::Reading {
    // Null without a reading or with one of another kind; get() then returns no value and the
    // cards show dashes. The pointer is borrowed and valid only while refresh holds the reading.
    const ThreePhaseACMeasurement* m = nullptr;
    QList<PanelLimitState> limits;
    int energyDigits = 0;
    const DailyEnergyValues* daily = nullptr;

    std::optional<double> get(const QString& key) const { return m ? value(*m, key) : std::nullopt; }
    QString energy(const std::optional<double>& kwh) const
    {
        return kwh ? formatFixed(*kwh, energyDigits) : kDash;
    }
    // The daily counters run total, A, B, C.
    static std::optional<double> dailyAt(const std::optional<QList<double>>& day, int at)
    {
        // A day without counters and a list too short for the index both give no value, which
        // energy() turns into the dash.
        if (!day || at >= day->size())
            return std::nullopt;
        return day->at(at);
    }
};

void ThreePhaseACCollectMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    // Held in a local for the whole call, since Reading keeps only a raw pointer into it.
    const MeasurementPtr reading = core.currentReading();
    Reading r;
    r.m = dynamic_cast<const ThreePhaseACMeasurement*>(reading.get());
    // Without a device the limits are passed as absent. The list returned must still have an entry
    // for each position read below, up to 9 on the A8 and 13 on the A9.
    r.limits = limitStates(m_model, core.device() ? core.device()->exceedLimitV2 : std::nullopt, r.m);
    r.energyDigits = AcPanelParameters::energyDecimals(core);
    r.daily = &core.dailyEnergy();
    for (int p = 0; p < 3; ++p)
        refreshPhase(p, r);
    refreshTotals(r);
}

void ThreePhaseACCollectMeasurementCards::refreshPhase(int p, const Reading& r)
{
    Card& card = m_phases[p];
    // For p = 1 the letter "B" gives "phase_b", and with the suffixes below "phase_b_voltage",
    // "phase_b_current" and so on.
    const QString phase = QStringLiteral("phase_") + QChar(QLatin1Char(kLetters[p][0])).toLower();
    const std::optional<double> volts = r.get(phase + QStringLiteral("_voltage"));
    const std::optional<double> amps = r.get(phase + QStringLiteral("_current"));
    // For phase C, p = 2, these three lines read positions 6, 7 and 8.
    const PanelLimitState& vl = r.limits[p * 3];
    const PanelLimitState& il = r.limits[p * 3 + 1];
    const PanelLimitState& pl = r.limits[p * 3 + 2];
    MeasurementCard* vb = card.blocks[Voltage];
    vb->setValue(0, volts ? formatThreePhaseACVoltage(*volts) : kDash);
    vb->setLimitValues(0, vl.upper, vl.lower, PanelCardModel::limitNumber, tr_("disabled"));
    // Beyond either limit both limit lines take the alarm colour.
    vb->setExceeded(0, vl.exceeded(), vl.exceeded());
    // The formatter gives the number and its unit apart, and the unit can vary with the value, so
    // both are written on each refresh. Without a reading the unit goes back to A beside the dash.
    const QStringList current = amps ? formatMultiChannelDCCurrent(*amps) : QStringList { kDash, "A" };
    MeasurementCard* ib = card.blocks[Current];
    ib->setValue(0, current.value(0));
    ib->setUnit(0, current.value(1));
    // The limit is in amperes whatever unit the value takes.
    ib->setLimits(0,
        il.upper ? PanelCardModel::limitNumber(*il.upper) + QStringLiteral(" A") : tr_("disabled"),
        il.lower ? PanelCardModel::limitNumber(*il.lower) + QStringLiteral(" A") : tr_("disabled"));
    ib->setExceeded(0, il.exceeded(), il.exceeded());
    card.powerValue->setText(wattsText(r.get(phase + QStringLiteral("_power"))));
    restyle(card.powerValue, "exceeded", pl.exceeded());
    // The plain line is kept beside the label, whose own text is HTML; powerLimitText returns this
    // one.
    card.powerLimitLine = PanelCardModel::limitLine(pl, QStringLiteral("W"));
    card.powerLimits->setText(limitLineHtml(card.powerLimitLine, pl.exceeded()));
    // With neither limit set the line is hidden and takes no height; one limit is enough to show
    // it.
    card.powerLimits->setVisible(pl.upper || pl.lower);
    restyle(card.powerLimits, "exceeded", pl.exceeded());
    card.details[0]->setText(wattsText(r.get(phase + QStringLiteral("_reactive_power")), true));
    const std::optional<double> pf = r.get(phase + QStringLiteral("_power_factor"));
    card.details[1]->setText(pf ? formatFixed(*pf, 3) : kDash);
    // Index 0 of the daily counters is the total, hence p + 1: phase A reads 1 and phase C reads
    // 3. The running total below comes from the reading instead.
    card.energy[0]->setText(r.energy(Reading::dailyAt(r.daily->today, p + 1)));
    card.energy[1]->setText(r.energy(Reading::dailyAt(r.daily->yesterday, p + 1)));
    card.energy[2]->setText(r.energy(r.get(phase + QStringLiteral("_active_energy"))));
    // One of the three is enough for the alarm border. The temperature is not among them: beyond
    // its limit it marks only its own row.
    setExceeded(card, vl.exceeded() || il.exceeded() || pl.exceeded());
    if (m_model != Model::A9)
        return;
    const PanelLimitState& tl = r.limits[kTemperatureLimit + p];
    const std::optional<double> t = r.get(phase + QStringLiteral("_temperature"));
    // The row's text, arrow and message are set in one call, so a click shows the hint that
    // belongs to the limit state on display.
    setAlert(card, temperatureText(t, kDash), tl.over, tl.under, temperatureHint(tl));
}

void ThreePhaseACCollectMeasurementCards::refreshTotals(const Reading& r)
{
    Card& totals = m_phases[kTotals];
    const PanelLimitState& tp = r.limits[kTotalPowerLimit];
    // The warning sign is part of the label's text, so powerText returns it too.
    totals.powerValue->setText(
        wattsText(r.get(QStringLiteral("total_power"))) + (tp.exceeded() ? QStringLiteral(" ⚠") : QString()));
    restyle(totals.powerValue, "exceeded", tp.exceeded());
    totals.powerLimitLine = PanelCardModel::limitLine(tp, QStringLiteral("W"));
    totals.powerLimits->setText(limitLineHtml(totals.powerLimitLine, tp.exceeded()));
    totals.powerLimits->setVisible(tp.upper || tp.lower);
    restyle(totals.powerLimits, "exceeded", tp.exceeded());
    totals.details[0]->setText(wattsText(r.get(QStringLiteral("total_reactive_power")), true));
    const std::optional<double> hz = r.get(QStringLiteral("frequency"));
    totals.details[1]->setText(hz ? formatFixed(*hz, 2) + QStringLiteral(" Hz") : kDash);
    // The totals read index 0 of the daily counters, where the phases read 1 to 3.
    totals.energy[0]->setText(r.energy(Reading::dailyAt(r.daily->today, 0)));
    totals.energy[1]->setText(r.energy(Reading::dailyAt(r.daily->yesterday, 0)));
    totals.energy[2]->setText(r.energy(r.get(QStringLiteral("total_active_energy"))));
    // Only the total power decides this border; a neutral current beyond its limit marks its own
    // row and leaves the frame as it is.
    setExceeded(totals, tp.exceeded());
    if (m_model != Model::A9)
        return;
    const PanelLimitState& nl = r.limits[kNeutralLimit];
    setAlert(totals, neutralCurrentText(r.get(QStringLiteral("neutral_current"))), nl.over, nl.under,
        neutralCurrentHint(nl));
}

// A narrow window stacks what stands side by side in a card, so that no value
// is cut short: the voltage over the current, the power lines over the energy,
// a total's label over its value.
void ThreePhaseACCollectMeasurementCards::resizeEvent(QResizeEvent* event)
{
    PanelCardsView::resizeEvent(event);
    // A width equal to kCompactWidth still counts as wide.
    const bool compact = width() < kCompactWidth;
    // The layouts are turned only when the width crosses the threshold; a change of height alone,
    // such as the one stacking brings about, ends here.
    if (compact == m_compact)
        return;
    m_compact = compact;
    for (QBoxLayout* flow : m_flows)
        flow->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The stacked cards are tall: a block's limit lines go beside its value,
    // and their row keeps less room around them.
    for (int p = 0; p < 3; ++p)
        for (MeasurementCard* block : m_phases[p].blocks)
            block->setLimitsBesideValue(compact);
    layout()->setContentsMargins(16, compact ? 4 : 8, 16, compact ? 4 : 8);
}

// Sees the events of the alert rows on which buildAlertRow installed it. A release on a row with a
// message is consumed; one on a row without goes on to the base class as usual.
bool ThreePhaseACCollectMeasurementCards::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int c = 0; c < 4; ++c)
            if (watched == m_phases[c].alertRow && !m_phases[c].alertMessage.isEmpty()) {
                showBubble(c);
                return true;
            }
    }
    return PanelCardsView::eventFilter(watched, event);
}

// Needs a card that has an alert row, thus the A9. The check for an empty message is made in
// eventFilter, not here.
void ThreePhaseACCollectMeasurementCards::showBubble(int card)
{
    m_hint->show(m_phases[card].alertRow, m_phases[card].alertMessage);
}

void ThreePhaseACCollectMeasurementCards::hideBubble()
{
    m_hint->hide();
}

bool ThreePhaseACCollectMeasurementCards::cardExceeded(int card) const
{
    return m_phases[card].exceeded;
}

QString ThreePhaseACCollectMeasurementCards::powerText(int card) const
{
    return m_phases[card].powerValue->text();
}

QString ThreePhaseACCollectMeasurementCards::powerLimitText(int card) const
{
    // isHidden tells what refresh set on the label itself, not whether its window is on screen, so
    // the answer also holds before the page is shown.
    return m_phases[card].powerLimits->isHidden() ? QString() : m_phases[card].powerLimitLine;
}

// Gives two texts on the A8 and three on the A9, where the temperature of a phase or the neutral
// current of the totals comes last.
QStringList ThreePhaseACCollectMeasurementCards::detailTexts(int card) const
{
    QStringList out;
    for (const QLabel* l : m_phases[card].details)
        out << l->text();
    if (m_phases[card].alertValue)
        out << m_phases[card].alertValue->text();
    return out;
}

// In the order today, yesterday, total, as buildEnergy laid them out.
QStringList ThreePhaseACCollectMeasurementCards::energyTexts(int card) const
{
    QStringList out;
    for (const QLabel* l : m_phases[card].energy)
        out << l->text();
    return out;
}

QWidget* ThreePhaseACCollectMeasurementCards::alertRow(int card) const
{
    return m_phases[card].alertRow;
}

QString ThreePhaseACCollectMeasurementCards::alertMessage(int card) const
{
    return m_phases[card].alertMessage;
}

SpeechBubble* ThreePhaseACCollectMeasurementCards::bubble() const
{
    return m_hint->bubble();
}
