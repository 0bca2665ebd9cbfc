#include "widgets/conversion_page_parts.h"

#include "platform/phone_services.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/back_step.h"
#include "widgets/icons.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

// The lower corners of the rule pages' accent bar.
constexpr int kBarRadius = 16;

}

ConversionOptionRow::ConversionOptionRow(const QString& text, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("conversionOption"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(ConversionPageParts::kRowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("optionMark"));
    row->addWidget(m_mark);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("optionText"));
    row->addWidget(m_text, 1);
    m_check = new QLabel(QStringLiteral("✓"), this);
    m_check->setObjectName(QStringLiteral("optionCheck"));
    row->addWidget(m_check);
    for (auto* l : { m_mark, m_text, m_check })
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    showChecked(false);
}

void ConversionOptionRow::setTickInMark(bool tick)
{
    m_tickInMark = tick;
    showChecked(isChecked());
}

void ConversionOptionRow::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    // The tick is drawn in the theme's accent.
    if (e->type() == QEvent::PaletteChange && m_tickInMark && isChecked())
        showChecked(true);
}

void ConversionOptionRow::showChecked(bool on)
{
    setChecked(on);
    if (on && m_tickInMark) {
        const int side = 16;
        m_mark->setPixmap(
            Icons::icon(Icons::Kind::CheckCircle, AppThemeExtension::current().accentColor, side)
                .pixmap(QSize(side, side), devicePixelRatioF()));
    } else {
        m_mark->setText(on ? QStringLiteral("◉") : QStringLiteral("○"));
    }
    m_check->setVisible(on);
    QFont f = m_text->font();
    f.setBold(on);
    m_text->setFont(f);
}

ConversionOptionCard::ConversionOptionCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("conversionCard"));
    setAttribute(Qt::WA_StyledBackground);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 2, 0, 2);
    m_column->setSpacing(0);
}

ConversionOptionRow* ConversionOptionCard::addRow(const QString& text)
{
    if (!m_rows.isEmpty()) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("optionSeparator"));
        line->setFixedHeight(1);
        m_column->addWidget(line);
        m_lines.append(line);
    }
    auto* row = new ConversionOptionRow(text, this);
    m_column->addWidget(row);
    m_rows.append(row);
    placeLines();
    return row;
}

void ConversionOptionCard::setRowShown(ConversionOptionRow* row, bool shown)
{
    row->setVisible(shown);
    placeLines();
}

void ConversionOptionCard::placeLines()
{
    // A line stands above a row shown that follows another row shown.
    bool earlierShown = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool shown = !m_rows[i]->isHidden();
        if (i > 0)
            m_lines[i - 1]->setVisible(shown && earlierShown);
        earlierShown = earlierShown || shown;
    }
}

namespace ConversionPageParts
{

Look desktopLook()
{
    return {};
}

Look mobileLook()
{
    Look look;
    look.maxWidth = QWIDGETSIZE_MAX;
    look.sideMargin = ScreenUtil::wPx(16);
    look.bottomInset = PhoneServices::safeAreaInsets().bottom();
    look.buttonHeight = qMax(kButtonHeight, ScreenUtil::hPx(40));
    look.centredTitle = true;
    look.equalButtons = true;
    return look;
}

QVBoxLayout* buildFrame(QWidget* page, QVBoxLayout* outer, const QString& titleKey, const Look& look)
{
    auto* bar = new PageAppBar(tr_(titleKey), look.backArrow, page);
    if (look.accentBar)
        bar->setAccentLook(kBarRadius);
    if (look.centredTitle) {
        bar->centreTitle();
        if (look.backArrow)
            bar->handleBackKeysOf(page);
        else
            BackSteps::take(page, [] { Router::back(); });
    }
    outer->addWidget(bar);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(look.sideMargin, 8, look.sideMargin, 8);
    auto* body = new QWidget(content);
    body->setMaximumWidth(look.maxWidth);
    // A column narrower than the page stands in its middle.
    const bool bounded = look.maxWidth < QWIDGETSIZE_MAX;
    if (bounded)
        centre->addStretch(1);
    centre->addWidget(body, 100);
    if (bounded)
        centre->addStretch(1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Fade in over 400 ms, easing out.
    auto* fade = new QGraphicsOpacityEffect(content);
    fade->setOpacity(0.0);
    content->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", page);
    animation->setDuration(400);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QPropertyAnimation::finished, content,
        [content] { content->setGraphicsEffect(nullptr); });
    animation->start();
    return column;
}

QVBoxLayout* buildDevicePage(QWidget* page, const DeviceModel& device, const Look& look, QVBoxLayout** outer)
{
    page->setObjectName(QStringLiteral("page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QVBoxLayout* column = buildFrame(page, layout, QStringLiteral("set_conversion_rules"), look);
    column->addWidget(buildDeviceCard(device, column->parentWidget()));
    *outer = layout;
    return column;
}

QWidget* buildCard(QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("conversionCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    return card;
}

QHBoxLayout* buildBottomBar(QWidget* page, const Look& look)
{
    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("saveBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(look.sideMargin, 8, look.sideMargin, 8 + look.bottomInset);
    row->setSpacing(16);
    return row;
}

namespace
{

QWidget* buildDeviceInfoItem(const QString& labelKey, const QString& value, QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* col = new QVBoxLayout(item);
    col->setContentsMargins(0, 2, 0, 0);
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

} // namespace

QWidget* buildDeviceCard(const DeviceModel& device, QWidget* parent)
{
    auto* card = buildCard(parent);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 6, 16, 6);
    col->setSpacing(2);
    auto* heading = new QLabel(QStringLiteral("▣  ") + tr_("device_info"), card);
    heading->setObjectName(QStringLiteral("sectionHeading"));
    col->addWidget(heading);
    auto* row = new QHBoxLayout;
    row->addWidget(buildDeviceInfoItem(QStringLiteral("device_id"), device.deviceId, card), 1);
    auto* line = new QFrame(card);
    line->setObjectName(QStringLiteral("optionSeparator"));
    line->setFixedWidth(1);
    row->addWidget(line);
    row->addWidget(buildDeviceInfoItem(QStringLiteral("device_name"), device.deviceName, card), 1);
    col->addLayout(row);
    return card;
}

QWidget* buildSectionTitle(const QString& icon, const QString& key, QWidget* parent)
{
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(8);
    auto* mark = new QLabel(icon, title);
    mark->setObjectName(QStringLiteral("accentText"));
    row->addWidget(mark);
    auto* text = new QLabel(tr_(key), title);
    text->setObjectName(QStringLiteral("sectionHeading"));
    row->addWidget(text, 1);
    return title;
}

QLineEdit* buildInputField(const QString& caption, const QString& hintKey, bool numeric, QVBoxLayout* into,
    QWidget* parent, QLabel** captionLabel)
{
    auto* label = new QLabel(caption, parent);
    if (captionLabel)
        *captionLabel = label;
    label->setObjectName(QStringLiteral("dimText"));
    into->addWidget(label);
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("conversionField"));
    field->setPlaceholderText(tr_(hintKey));
    field->setMinimumHeight(kFieldHeight);
    if (numeric)
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    into->addWidget(field);
    return field;
}

void setFieldReadOnly(QLineEdit* field, bool readOnly)
{
    if (field->isReadOnly() == readOnly)
        return;
    field->setReadOnly(readOnly);
    // The style sheet selects on the property: restyle the field.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

QString styleSheet()
{
    const auto& e = AppThemeExtension::current();
    QColor dim = e.textColor;
    dim.setAlphaF(0.6);
    QColor line = e.textColor;
    line.setAlphaF(0.1);
    QColor tint = e.accentColor;
    tint.setAlphaF(0.12);
    // A field a preset fixes stands on a darker fill, in either theme.
    const QColor darker = e.inputBackgroundColor.darker(AppTheme::currentIsDark() ? 150 : 112);
    return QStringLiteral(
        "#conversionCard { background: %1; border-radius: 12px; }"
        "#saveBar { background: %1; }"
        "#sectionHeading { color: %2; font-size: 15px; font-weight: 600; }"
        "#dimText { color: %3; font-size: 13px; }"
        "#infoValue { color: %2; font-size: 14px; }"
        "#accentText, #optionMark, #optionCheck { color: %4; font-size: 16px; }"
        "#optionText { color: %2; font-size: 14px; }"
        "#optionSeparator { background: %5; margin: 0 16px; }"
        "#conversionOption { background: transparent; border: none; text-align: left; padding: 0; }"
        "#conversionOption:checked { background: %6; }"
        "#rangeChip { color: %4; background: %6; border-radius: 10px; padding: 2px 10px; }"
        "#conversionField { color: %2; background: %7; border: 1px solid %5; border-radius: 6px;"
        " padding: 0 8px; }"
        "#conversionField[readOnly=\"true\"] { color: %3; background: %8; }"
        "#cancelButton { color: %4; background: transparent; border: 1px solid %4; border-radius: 8px; }"
        "#saveButton { color: white; background: %4; border: none; border-radius: 8px; }")
        .arg(cssColor(e.cardBackgroundColor), cssColor(e.textColor), cssColor(dim), cssColor(e.accentColor),
            cssColor(line), cssColor(tint), cssColor(e.inputBackgroundColor), cssColor(darker));
}

void setCardShown(QWidget* card, bool shown)
{
    const char* kRunning = "cardSizeAnimation";
    auto* running = card->findChild<QPropertyAnimation*>(QLatin1String(kRunning), Qt::FindDirectChildrenOnly);
    // Where a running animation is heading is what the card becomes.
    const bool showing = running ? running->endValue().toInt() > 0 : card->isVisibleTo(card->parentWidget());
    if (showing == shown)
        return;
    const int from = running ? card->maximumHeight() : (shown ? 0 : card->height());
    delete running;
    if (!card->window()->isVisible()) {
        card->setMaximumHeight(QWIDGETSIZE_MAX);
        card->setVisible(shown);
        return;
    }
    card->setMaximumHeight(from);
    card->setVisible(true);
    auto* animation = new QPropertyAnimation(card, "maximumHeight", card);
    animation->setObjectName(QLatin1String(kRunning));
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(from);
    animation->setEndValue(shown ? qMax(1, card->sizeHint().height()) : 0);
    QObject::connect(animation, &QPropertyAnimation::finished, card, [card, animation, shown] {
        animation->deleteLater();
        animation->setObjectName(QString());
        card->setMaximumHeight(QWIDGETSIZE_MAX);
        card->setVisible(shown);
    });
    animation->start();
}

} // namespace ConversionPageParts
