/*
 * Builds the parts shared by the list pages: a self-animating spinner, a clickable card restyled
 * through dynamic properties, a centred empty state and the frame that holds them. The frame keeps
 * three pages in a stack and picks one by the numeric value of State. A subclass rebuilds by
 * calling beginRows(), and only on true adds its rows with addRow() and switches to the list
 * itself. Rows live both in a layout that ends in a stretch and in m_rows, so clearRows() and
 * addRow() must keep the two in step.
 */
#include "widgets/lists/list_page_frame.h"

#include "widgets/app_theme.h"
#include "widgets/page_app_bar.h"
#include "widgets/pull_to_refresh_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

// ---- LoadingSpinner ----

LoadingSpinner::LoadingSpinner(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(40, 40);
}

void LoadingSpinner::paintEvent(QPaintEvent*)
{
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns the 270 degree arc clockwise. The 4 px inset leaves room for the half of the 3.5 px
    // pen that falls outside the arc's rectangle.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(AppThemeExtension::current().accentColor, 3.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawArc(QRectF(4, 4, 32, 32), -m_angle * 16, 270 * 16);
}

void LoadingSpinner::showEvent(QShowEvent*)
{
    // The timer runs only while the ring is visible, and a nonzero id means it is already running,
    // so a repeated show starts no second one.
    if (!m_timer)
        m_timer = startTimer(16);
}

void LoadingSpinner::hideEvent(QHideEvent*)
{
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
}

void LoadingSpinner::timerEvent(QTimerEvent*)
{
    // Six degrees every 16 ms makes a full turn in 60 ticks, about one second.
    m_angle = (m_angle + 6) % 360;
    update();
}

// ---- ClickableCard ----

ClickableCard::ClickableCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("listCard"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setProperty("hovered", false);
    setProperty("selected", false);
}

void ClickableCard::setSelected(bool selected)
{
    // An unchanged value returns early, since repolishing evaluates the style sheet again.
    if (property("selected").toBool() == selected)
        return;
    setProperty("selected", selected);
    repolish();
}

void ClickableCard::repolish()
{
    // Qt does not re-evaluate property selectors when a dynamic property changes; unpolishing and
    // polishing makes the new "hovered" or "selected" value show.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void ClickableCard::mouseReleaseEvent(QMouseEvent* e)
{
    // Releasing the button outside the card cancels the click. The base class call below still
    // uses the card after the signal, so a slot must not delete it directly; clearRows() defers
    // deletion for such cases.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(e);
}

void ClickableCard::enterEvent(QEnterEvent* e)
{
    m_hovered = true;
    setProperty("hovered", true);
    repolish();
    emit hoveredChanged(true);
    QFrame::enterEvent(e);
}

void ClickableCard::leaveEvent(QEvent* e)
{
    m_hovered = false;
    setProperty("hovered", false);
    repolish();
    emit hoveredChanged(false);
    QFrame::leaveEvent(e);
}

// ---- ListPageFrame ----

QWidget* makeEmptyState(const QPixmap& icon, const QString& text, QWidget* parent, QLabel** textLabel)
{
    // The equal stretches at both ends centre the icon and text vertically. addEmptyWidget()
    // relies on this being a QVBoxLayout whose last item is a stretch.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* iconLabel = new QLabel(box);
    iconLabel->setObjectName(QStringLiteral("emptyIcon"));
    iconLabel->setPixmap(icon);
    iconLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(iconLabel);
    column->addSpacing(16);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("emptyText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 14px;"));
    column->addWidget(label);
    column->addStretch(1);
    if (textLabel)
        *textLabel = label;
    return box;
}

ListPageFrame::ListPageFrame(const QString& title, int maxWidth, QWidget* parent)
    : QWidget(parent)
    , m_maxWidth(maxWidth)
{
    setObjectName(QStringLiteral("page"));
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_appBar = new PageAppBar(title, true, this);
    m_outer->addWidget(m_appBar);

    // Pages must be added in the order of State (Loading, Empty, List), because setState() uses
    // the enum value as the stack index.
    m_stack = new QStackedWidget(this);
    auto* loading = new QWidget(m_stack);
    auto* loadingLayout = new QVBoxLayout(loading);
    m_spinner = new LoadingSpinner(loading);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto* empty = makeEmptyState(QPixmap(), QString(), m_stack, &m_emptyText);
    // makeEmptyState() hands back only the text label, so the icon is found by its object name.
    m_emptyIcon = empty->findChild<QLabel*>(QStringLiteral("emptyIcon"));
    m_stack->addWidget(empty);

    m_list = new PullToRefreshArea(m_stack);
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_listContent = new QWidget(m_list);
    m_listContent->setObjectName(QStringLiteral("page"));
    auto* centre = new QHBoxLayout(m_listContent);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(m_listContent);
    column->setMaximumWidth(maxWidth);
    m_rowColumn = new QVBoxLayout(column);
    m_rowColumn->setContentsMargins(0, 8, 0, 8);
    m_rowColumn->setSpacing(0);
    // This stretch stays the last item and pushes a short list to the top.
    m_rowColumn->addStretch(1);
    // The 1:100:1 stretches give the column nearly all the width until its maximum stops it: with
    // maxWidth 600 in a 1020 px frame it takes 600 and each side gets 210.
    centre->addStretch(1);
    centre->addWidget(column, 100);
    centre->addStretch(1);
    m_list->setWidget(m_listContent);
    m_stack->addWidget(m_list);
    m_outer->addWidget(m_stack, 1);
    setState(State::Loading);
}

QString ListPageFrame::emptyText() const
{
    return m_emptyText->text();
}

void ListPageFrame::setState(State state)
{
    m_state = state;
    m_stack->setCurrentIndex(int(state));
}

void ListPageFrame::setEmptyText(const QString& text)
{
    m_emptyText->setText(text);
}

void ListPageFrame::setEmptyIcon(const QPixmap& icon)
{
    m_emptyIcon->setPixmap(icon);
}

void ListPageFrame::addEmptyWidget(QWidget* widget)
{
    auto* column = static_cast<QVBoxLayout*>(m_emptyText->parentWidget()->layout());
    // Inserting before the closing stretch keeps the group centred and puts each further widget
    // under the previous one.
    column->insertWidget(column->count() - 1, widget, 0, Qt::AlignHCenter);
}

QWidget* ListPageFrame::rowParent() const
{
    return m_rowColumn->parentWidget();
}

void ListPageFrame::clearRows()
{
    // Later, not now: a row may be the sender whose click caused this rebuild.
    for (QWidget* row : std::as_const(m_rows)) {
        // Hiding and leaving the layout take effect at once, so new rows can be added before the
        // old ones are actually deleted.
        row->hide();
        m_rowColumn->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
}

bool ListPageFrame::beginRows(bool loading, bool empty)
{
    clearRows();
    // Loading wins over empty, so a list not yet fetched shows the spinner rather than the empty
    // text. On true the state is left as it was.
    if (loading || empty) {
        setState(loading ? State::Loading : State::Empty);
        return false;
    }
    return true;
}

void ListPageFrame::addRow(QWidget* row)
{
    // Goes in before the trailing stretch: the first row at index 0, the second at 1.
    m_rowColumn->insertWidget(m_rowColumn->count() - 1, row);
    m_rows.append(row);
}

void ListPageFrame::setRowSpacing(int spacing, const QMargins& margins)
{
    m_rowColumn->setSpacing(spacing);
    m_rowColumn->setContentsMargins(margins);
}

void ListPageFrame::addBand(QWidget* band, bool flush)
{
    if (flush) {
        // Index 1 is directly under the app bar, so a band added later sits above the earlier
        // ones.
        m_outer->insertWidget(1, band);
        return;
    }
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 16, 16, 0);
    band->setMaximumWidth(m_maxWidth);
    row->addStretch(1);
    row->addWidget(band, 100);
    row->addStretch(1);
    m_outer->insertWidget(1, holder);
}

void ListPageFrame::addFooter(QWidget* footer)
{
    m_outer->addWidget(footer);
}

void ListPageFrame::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark())) {
        // Recorded before applyTheme(), so that a style change raised from within it finds the
        // theme already applied and does not recurse. The initial -1 matches neither theme, so the
        // first such event applies it.
        m_appliedTheme = int(AppTheme::currentIsDark());
        applyTheme();
    }
    QWidget::changeEvent(e);
}
