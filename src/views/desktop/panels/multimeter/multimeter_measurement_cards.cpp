/*
 * Lays out a row of gear tile, value card and limit card over a conversion line, and fills it from
 * the panel's core. The constructor builds the widgets once; refresh then rewrites their texts
 * from the newest reading and keeps the limit state and plain limit texts for the accessors below.
 * Data flows one way, from core to labels, while a click on the gear tile goes to showGearDialog,
 * which needs the core that attach stored. Until attach has run, the tile does nothing.
 */
#include "views/desktop/panels/multimeter/multimeter_measurement_cards.h"

#include "controllers/panel/families/multimeter/multimeter_cards.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/multimeter_measurement.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/multimeter/multimeter_gear_dialog.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString kOff = QStringLiteral("关闭");
// Shared by a crossed limit's line and by the value card's texts; the card's border in refresh
// spells the same colour out in its own literal, so the two change together.
const QString kOrange = QStringLiteral("#FF9800");

}

MultimeterMeasurementCards::MultimeterMeasurementCards(Multimeter::Model model, QWidget* parent)
    : PanelCardsView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("multimeterCards"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 4);
    column->setSpacing(4);
    auto* row = new QHBoxLayout();
    row->setSpacing(24);
    // The inner %1 is filled before the result goes into a larger style string, whose own
    // placeholders are numbered separately.
    const QString cardStyle = QStringLiteral("background: %1; border-radius: 12px;");

    m_gearTile = new QPushButton(QStringLiteral("🎛\n") + tr_("gear"), this);
    m_gearTile->setObjectName(QStringLiteral("gearTile"));
    m_gearTile->setFixedSize(80, 80);
    m_gearTile->setStyleSheet(
        QStringLiteral("QPushButton { %1 color: %2; font-size: 14px; }")
            .arg(cardStyle.arg(cssColor(ext.cardBackgroundColor)), cssColor(ext.textColor)));
    connect(m_gearTile, &QPushButton::clicked, this, &MultimeterMeasurementCards::showGearDialog);
    row->addWidget(m_gearTile);

    m_valueCard = new QFrame(this);
    // refresh styles the card and its two labels by their object names, so a renamed one loses its
    // look unless the selector there follows.
    m_valueCard->setObjectName(QStringLiteral("multimeterValueCard"));
    auto* valueColumn = new QVBoxLayout(m_valueCard);
    valueColumn->setContentsMargins(16, 10, 16, 10);
    valueColumn->setSpacing(8);
    m_value = new QLabel(QStringLiteral("--"), m_valueCard);
    m_value->setObjectName(QStringLiteral("multimeterValue"));
    m_value->setAlignment(Qt::AlignCenter);
    m_gear = new QLabel(QStringLiteral("--"), m_valueCard);
    m_gear->setObjectName(QStringLiteral("multimeterGear"));
    m_gear->setAlignment(Qt::AlignCenter);
    valueColumn->addWidget(m_value);
    valueColumn->addWidget(m_gear);
    // The stretch gives this card whatever width the 80 px tile and the 120 px limit card leave.
    row->addWidget(m_valueCard, 1);

    auto* limitCard = new QFrame(this);
    limitCard->setObjectName(QStringLiteral("multimeterLimitCard"));
    limitCard->setFixedWidth(120);
    // Bound to the card's name because bare declarations would also reach the labels inside it.
    limitCard->setStyleSheet(
        QStringLiteral("#multimeterLimitCard { %1 }").arg(cardStyle.arg(cssColor(ext.cardBackgroundColor))));
    auto* limitColumn = new QVBoxLayout(limitCard);
    limitColumn->setSpacing(8);
    limitColumn->addStretch(1);
    m_upper = new QLabel(limitCard);
    m_upper->setObjectName(QStringLiteral("upperLimit"));
    m_lower = new QLabel(limitCard);
    m_lower->setObjectName(QStringLiteral("lowerLimit"));
    for (QLabel* l : { m_upper, m_lower }) {
        l->setAlignment(Qt::AlignCenter);
        // refresh writes span markup into these labels.
        l->setTextFormat(Qt::RichText);
        limitColumn->addWidget(l);
    }
    limitColumn->addStretch(1);
    row->addWidget(limitCard);
    column->addLayout(row);

    m_transform = new QLabel(this);
    m_transform->setObjectName(QStringLiteral("transformLine"));
    m_transform->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(cssColor(ext.textColor)));
    m_transform->hide();
    column->addWidget(m_transform);
}

void MultimeterMeasurementCards::attach(MeasuringPanelBase& core)
{
    // Only the address is kept, not ownership; refresh works on the core it is handed instead.
    m_core = &core;
}

void MultimeterMeasurementCards::showGearDialog()
{
    // The order matters: each test relies on the one before it, and the control right is asked for
    // only once there is a device.
    if (!m_core || !m_core->device() || !m_core->checkControlRight())
        return;
    // The cards sit in the panel the page's factory built: its services.
    PageServices services;
    // The nearest enclosing panel wins; with none among the ancestors, the services stay
    // default-constructed.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* panel = qobject_cast<MeasuringPanelView*>(w)) {
            services = panel->services();
            break;
        }
    // The current gear is read at this moment, so a reading that arrives later does not move the
    // highlight in the open dialog.
    auto* dialog = new MultimeterGearDialog(
        m_model, m_core->device()->deviceId, Multimeter::currentGear(*m_core), window(), services);
    // open() returns at once, so the dialog has to free itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MultimeterMeasurementCards::refresh(const MeasuringPanelBase& core)
{
    // Held in a local so that the raw pointer cast from it stays valid to the end of the refresh.
    const MeasurementPtr newest = core.currentReading();
    const auto* reading = dynamic_cast<const MultimeterNoLcdMeasurement*>(newest.get());
    // With no reading, or one of another type, the cast gives null: the limits stay at their
    // defaults and cardTexts receives the null pointer.
    const Multimeter::GearLimits limits
        = reading ? Multimeter::gearLimits(*reading, core, m_model) : Multimeter::GearLimits {};
    const Multimeter::CardTexts texts = Multimeter::cardTexts(reading, limits, kOff);
    m_value->setText(texts.text.value);
    m_gear->setText(texts.gear);
    m_exceeded = limits.exceeded();
    m_above = limits.above;
    m_below = limits.below;

    const AppThemeExtension& ext = AppThemeExtension::current();
    m_upperText = texts.text.upper;
    m_lowerText = texts.text.lower;
    // A crossed limit turns arrow and text orange; otherwise the arrow is blue and the text is the
    // theme's colour at 70%. All four values go into one arg() call, so a percent sign in the text
    // is not taken for a placeholder.
    auto line = [&](const char* arrow, const QString& text, bool broken) {
        const QString arrowColour = broken ? kOrange : QStringLiteral("#2196F3");
        const QString textColour = broken ? kOrange : cssColorAlpha(ext.textColor, 0.7);
        return QStringLiteral("<span style=\"color:%1\">%2</span> <span style=\"color:%3\">%4</span>")
            .arg(arrowColour, QString::fromUtf8(arrow), textColour, text);
    };
    m_upper->setText(line("↑", m_upperText, limits.above));
    m_lower->setText(line("↓", m_lowerText, limits.below));

    const QString transform = Multimeter::transformText(core);
    m_transform->setText(transform);
    // Hidden when empty, so that the line takes no room in the column.
    m_transform->setVisible(!transform.isEmpty());

    // The card's look changes only with its alarm state.
    const int state = int(m_exceeded);
    // Setting a style sheet makes Qt restyle the card and its labels, so readings that stay within
    // limits (0, 0, 0) skip it and the first one beyond them (1) does not. Anything that must
    // follow each reading belongs above this return.
    if (state == m_shownState)
        return;
    m_shownState = state;
    const QString text = m_exceeded ? kOrange : cssColor(ext.textColor);
    const QString gear = m_exceeded ? kOrange : cssColorAlpha(ext.textColor, 0.7);
    m_valueCard->setStyleSheet(
        QStringLiteral("#multimeterValueCard { background: %1; border-radius: 12px; border: %2; }"
                       "#multimeterValue { font-size: 36px; font-weight: bold; color: %3; }"
                       "#multimeterGear { font-size: 16px; color: %4; }")
            .arg(cssColor(ext.cardBackgroundColor),
                m_exceeded ? QStringLiteral("2px solid #FF9800") : QStringLiteral("none"), text, gear));
}

QString MultimeterMeasurementCards::valueText() const
{
    return m_value->text();
}

QString MultimeterMeasurementCards::gearText() const
{
    return m_gear->text();
}

QString MultimeterMeasurementCards::upperText() const
{
    // Taken from the member because the label's own text carries the arrow and the colour markup.
    return m_upperText;
}

QString MultimeterMeasurementCards::lowerText() const
{
    return m_lowerText;
}

QString MultimeterMeasurementCards::transformText() const
{
    return m_transform->text();
}
