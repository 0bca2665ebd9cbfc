#include "widgets/limits/limit_page_style.h"

#include "widgets/app_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

LimitSelect::LimitSelect(QWidget* parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("limitSelect"));
    setCursor(Qt::PointingHandCursor);
}

QString LimitSelect::shownText() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return shownText(opt);
}

QString LimitSelect::shownText(const QStyleOptionComboBox& opt) const
{
    const QString full = currentIndex() < 0 ? placeholderText() : currentText();
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The arrow drawn over the field's right end takes its room too.
    const int room = std::min(field.right(), width() - 24) - field.left() - 2;
    return fontMetrics().elidedText(full, Qt::ElideRight, std::max(0, room));
}

void LimitSelect::paintEvent(QPaintEvent*)
{
    // The style draws the current text cut at the field's edge; a text too
    // long for the field (a contact's address) ends in "…" instead.
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        opt.currentText = shownText(opt);
        if (currentIndex() < 0 && !placeholderText().isEmpty()) {
            // The style sheet's text colour would draw the hint like a choice:
            // the hint is grey.
            const QRect field
                = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
            painter.setPen(QColor::fromRgba(LimitPageStyle::kGrey));
            painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, opt.currentText);
        } else {
            painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
        }
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = AppThemeExtension::current().textColor;
    c.setAlphaF(isEnabled() ? 0.6 : 0.25);
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF m(width() - 16, height() / 2.0);
    p.drawPolyline(QPolygonF { m + QPointF(-4, -2), m + QPointF(0, 2), m + QPointF(4, -2) });
}

LimitWrapRow::LimitWrapRow(int columnWidth, QWidget* parent)
    : QWidget(parent)
    , m_columnWidth(columnWidth)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    setMinimumWidth(2 * columnWidth);
}

void LimitWrapRow::addPiece(QWidget* piece)
{
    m_pieces << piece;
    place(int(m_pieces.size()));
}

void LimitWrapRow::place(int columns)
{
    m_columns = columns;
    auto* grid = static_cast<QGridLayout*>(layout());
    for (QWidget* p : m_pieces)
        grid->removeWidget(p);
    for (int i = 0; i < grid->columnCount(); ++i)
        grid->setColumnStretch(i, 0);
    for (int i = 0; i < m_pieces.size(); ++i)
        grid->addWidget(m_pieces[i], i / columns, i % columns);
    for (int i = 0; i < columns; ++i)
        grid->setColumnStretch(i, 1);
}

void LimitWrapRow::resizeEvent(QResizeEvent* e)
{
    const int n = int(m_pieces.size());
    const int columns = n > 2 && e->size().width() < n * m_columnWidth ? 2 : n;
    if (columns != m_columns)
        place(columns);
    QWidget::resizeEvent(e);
}

namespace LimitPageStyle
{

QString styleSheet()
{
    const AppThemeExtension& e = AppThemeExtension::current();
    const QColor blue = QColor::fromRgba(kBlue);
    const QColor grey = QColor::fromRgba(kGrey);
    return QStringLiteral(
        "#limitCard { background: %1; border-radius: 12px; }"
        "#limitSummaryCard { background: %2; border-radius: 12px; }"
        "#limitStrip { background: %2; border-top-left-radius: 12px; border-top-right-radius: 12px; }"
        "#limitTitle { color: %3; font-weight: bold; background: transparent; }"
        "#limitPale { color: %4; background: transparent; }"
        "#limitText { color: %3; background: transparent; }"
        "#limitDivider, #limitStripLine { background: %12; }"
        "QLineEdit#limitField { background: %6; color: %3; border: 1px solid %5; border-radius: 6px;"
        " padding: 4px 8px; }"
        "QLineEdit#limitField:focus { border: 1px solid %7; }"
        "QLineEdit#limitField:disabled { color: %8; }"
        "QComboBox#limitSelect { background: %6; color: %3; border: 1px solid %13; border-radius: 6px;"
        " padding: 6px 30px 6px 10px; }"
        "QComboBox#limitSelect:disabled { color: %8; }"
        "QComboBox#limitSelect::drop-down { border: none; width: 28px; }"
        "QComboBox#limitSelect::down-arrow { image: none; width: 0; height: 0; }"
        "QComboBox#limitSelect QAbstractItemView { background: %1; color: %3; selection-background-color: "
        "%9; }"
        "QToolButton#limitPencil { border: none; color: %4; font-size: 16px; background: transparent; }"
        "QToolButton#limitPencil:hover { color: %7; }"
        "QPushButton#limitSaveButton { background: %7; color: white; font-weight: bold; font-size: 15px;"
        " border: none; border-radius: 22px; padding: 0 36px; }"
        "QPushButton#limitSaveButton:disabled { background: %7; }"
        "QComboBox#limitSelect[tone=\"page\"] { background: %10; border: 1px solid %11; }"
        "QComboBox#limitSelect[tone=\"page\"] QAbstractItemView { background: %10; }"
        "#limitPale[tone=\"grey\"] { color: %8; }"
        "#limitPale[tone=\"darkGrey\"] { color: #757575; }"
        "#limitOverlay { background: rgba(0,0,0,128); }"
        "#limitOverlayText { color: white; font-size: 15px; background: transparent; }")
        .arg(cssColor(e.cardBackgroundColor), cssColor(e.highlightBackgroundColor), cssColor(e.textColor),
            cssColor(withAlpha(e.textColor, 0.6)), cssColor(withAlpha(e.textColor, 0.12)),
            cssColor(e.inputBackgroundColor), cssColor(blue), cssColor(grey), cssColor(withAlpha(blue, 0.25)),
            cssColor(AppTheme::current().scaffoldBackground), cssColor(withAlpha(e.textColor, 0.3)),
            cssColor(withAlpha(e.textColor, 0.1)), cssColor(withAlpha(e.textColor, 0.2)));
}

QWidget* card(QWidget* parent, const QString& objectName)
{
    auto* w = new QWidget(parent);
    w->setObjectName(objectName);
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

QLabel* title(const QString& text, QWidget* parent, int pixelSize)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("limitTitle"));
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* pale(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("limitPale"));
    l->setWordWrap(true);
    return l;
}

QWidget* divider(QWidget* parent)
{
    auto* d = new QWidget(parent);
    d->setObjectName(QStringLiteral("limitDivider"));
    d->setAttribute(Qt::WA_StyledBackground);
    d->setFixedHeight(1);
    return d;
}

void setFieldType(QLineEdit* field, int textPx, int hintPx)
{
    // The hint is drawn in the field's own font: the font follows the text.
    field->setProperty("textPx", textPx);
    field->setProperty("hintPx", hintPx);
    fitFieldType(field);
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { fitFieldType(field); });
}

void fitFieldType(QLineEdit* field)
{
    const QVariant px = field->property(field->text().isEmpty() ? "hintPx" : "textPx");
    if (!px.isValid())
        return;
    QFont f = field->font();
    f.setPixelSize(px.toInt());
    if (f != field->font())
        field->setFont(f);
}

void keepHintColour(QLineEdit* field, const QColor& colour)
{
    // A style sheet's polish sets the field's palette anew (its hint at half
    // the text colour): the hint's colour is put back after each.
    class HintColour : public QObject
    {
    public:
        HintColour(QLineEdit* field, const QColor& colour)
            : QObject(field)
            , m_colour(colour)
        {
            field->installEventFilter(this);
            apply(field);
        }
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Polish || e->type() == QEvent::PaletteChange)
                apply(static_cast<QLineEdit*>(watched));
            return false;
        }

    private:
        void apply(QLineEdit* f) const
        {
            if (f->palette().color(QPalette::Active, QPalette::PlaceholderText) == m_colour
                && f->palette().color(QPalette::Disabled, QPalette::PlaceholderText) == m_colour)
                return;
            QPalette p = f->palette();
            p.setColor(QPalette::PlaceholderText, m_colour);
            f->setPalette(p);
        }
        QColor m_colour;
    };
    new HintColour(field, colour);
}

int oneLineWidth(const QHBoxLayout& line, bool fieldBelow, const QWidget& field, const QWidget& unit)
{
    int w = line.minimumSize().width();
    if (fieldBelow)
        w += 2 * line.spacing() + field.width()
            + std::max(unit.minimumWidth(), unit.minimumSizeHint().width());
    return w;
}

}
