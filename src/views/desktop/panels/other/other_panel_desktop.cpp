#include "views/desktop/panels/other/other_panel_desktop.h"

#include "widgets/app_theme.h"

#include <QFontDatabase>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

OtherPanelDesktop::OtherPanelDesktop(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("lastMeasurementCard"));
    setStyleSheet(QStringLiteral("#lastMeasurementCard { background: %1; border-radius: 12px; }")
                      .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel(QStringLiteral("最后测量值:"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; color: grey;"));
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The record stands on the card itself, broken into lines at the card's
    // width, and scrolls up and down only.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("measurementJsonScroll"));
    scroll->setStyleSheet(QStringLiteral("#measurementJsonScroll, #measurementJsonScroll > "
                                         "#qt_scrollarea_viewport { background: transparent; }"));
    m_json = new QLabel(scroll);
    m_json->setObjectName(QStringLiteral("measurementJson"));
    m_json->setWordWrap(true);
    m_json->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_json->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_json->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_json->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Near-black in both themes, as the card's record is drawn.
    m_json->setStyleSheet(QStringLiteral("color: #212121; background: transparent;"));
    scroll->setWidget(m_json);
    column->addWidget(scroll, 1);
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("measurementTime"));
    m_time->setStyleSheet(QStringLiteral("color: grey; font-size: 12px;"));
    column->addWidget(m_time);
}

void OtherPanelDesktop::setMeasurement(const MeasurementPtr& measurement)
{
    if (!measurement)
        return;
    m_json->setText(QString::fromStdString(measurement->toJson().dump()));
    m_time->setText(QStringLiteral("时间: ") + formatDateTime(measurement->timestamp));
}

QString OtherPanelDesktop::jsonText() const
{
    return m_json->text();
}

QString OtherPanelDesktop::timeText() const
{
    return m_time->text();
}

QString OtherPanelDesktop::formatDateTime(const QDateTime& time)
{
    const QDate d = time.date();
    return QString::number(d.year()) + QLatin1Char('-') + time.toString(QStringLiteral("MM-dd HH:mm:ss"));
}
