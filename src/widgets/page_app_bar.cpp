/*
 * Draws the title bar of an inner page in one of several looks and turns its back arrow into
 * navigation. The look setters only store a value and call applyTheme(), which works out the style
 * sheet and the arrow icon from all stored values together, so looks can be combined and set in
 * any order. The layout holds the optional arrow, the title, a hidden spacer that balances the
 * arrow, and then the actions. Clicks and back steps of the page both end in the arrow's clicked
 * handler.
 */
#include "widgets/page_app_bar.h"

#include "platform/router.h"
#include "widgets/app_theme.h"
#include "widgets/back_step.h"
#include "widgets/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

PageAppBar::PageAppBar(const QString& title, bool showBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageAppBar"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    if (showBack) {
        m_back = new QToolButton(this);
        m_back->setObjectName(QStringLiteral("backButton"));
        m_back->setAutoRaise(true);
        m_back->setIconSize(QSize(20, 20));
        m_back->setCursor(Qt::PointingHandCursor);
        connect(m_back, &QToolButton::clicked, this, [this] {
            // Directly connected listeners run before the router leaves the page, so they can
            // still act on it.
            emit backRequested();
            Router::back();
        });
        row->addWidget(m_back);
    }
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    row->addWidget(m_title, 1);
    m_balance = new QWidget(this);
    m_balance->setFixedWidth(m_back ? 32 : 0);
    m_balance->hide();
    row->addWidget(m_balance);
    applyTheme();
}

void PageAppBar::setTitle(const QString& title)
{
    m_title->setText(title);
}
QString PageAppBar::title() const
{
    return m_title->text();
}

void PageAppBar::centreTitle()
{
    m_title->setAlignment(Qt::AlignCenter);
    // The space as wide as the back button keeps the title in the middle,
    // unless actions stand at the right end.
    m_balance->setVisible(m_back && layout()->count() == 3);
}

void PageAppBar::useHeaderColours()
{
    setHeaderLook(18);
}

// A size above 0 is also what marks the header look, so 0 would not switch it on.
void PageAppBar::setHeaderLook(int titleSize)
{
    m_titleSize = titleSize;
    centreTitle();
    applyTheme();
}

// A radius of 0 is valid and gives the accent look with square corners; only a negative value
// means "off".
void PageAppBar::setAccentLook(int radius)
{
    m_accentRadius = radius;
    applyTheme();
}

void PageAppBar::setBareLook()
{
    m_bare = true;
    applyTheme();
}

void PageAppBar::setPlainTitleSize(int titleSize)
{
    m_plainTitleSize = titleSize;
    applyTheme();
}

// The arrow's size hint depends on its icon size, so the new size is set before the spacer is
// measured. applyTheme() then draws the icon again at that size.
void PageAppBar::setBackIconSize(int size)
{
    m_backIconSize = size;
    if (m_back)
        m_back->setIconSize(QSize(size, size));
    // As wide as the arrow, so the centred title stays in the middle.
    m_balance->setFixedWidth(m_back ? std::max(32, m_back->sizeHint().width()) : 0);
    applyTheme();
}

// The bar becomes the action's Qt parent and so deletes it along with itself.
void PageAppBar::addAction(QWidget* action)
{
    action->setParent(this);
    layout()->addWidget(action);
    m_balance->hide();
}

QColor PageAppBar::headerBackground() const
{
    // The header colour as the theme has it (the bands pages put under the
    // bar take the same).
    return AppThemeExtension::current().headerBackgroundColor;
}

// Uses the same precedence as the background in applyTheme(): accent first, then header, then the
// plain card look.
QColor PageAppBar::foreground() const
{
    const auto& e = AppThemeExtension::current();
    if (m_accentRadius >= 0)
        return Qt::white;
    return m_titleSize > 0 ? e.headerForegroundColor : e.textColor;
}

void PageAppBar::applyTheme()
{
    m_appliedTheme = int(AppTheme::currentIsDark());
    const auto& e = AppThemeExtension::current();
    const bool header = m_titleSize > 0;
    const bool accent = m_accentRadius >= 0;
    const QColor background = accent ? e.accentColor : header ? headerBackground() : e.cardBackgroundColor;
    const QString corners = accent
        ? QStringLiteral(" border-bottom-left-radius: %1px; border-bottom-right-radius: %1px;")
              .arg(m_accentRadius)
        : QString();
    setStyleSheet(
        QStringLiteral(
            "#pageAppBar { background: %1;%4 } #pageTitle { color: %2; font-size: %3px; font-weight: 600; }")
            .arg(m_bare ? QStringLiteral("transparent") : cssColor(background), cssColor(foreground()),
                QString::number(header ? m_titleSize : m_plainTitleSize), corners));
    // The icon has its colour drawn in and does not follow the style sheet, so it is made anew
    // with each change of theme, look or size. In the bare look it takes the accent colour while
    // the title keeps foreground().
    if (m_back)
        m_back->setIcon(
            Icons::icon(Icons::Kind::ArrowBack, m_bare ? e.accentColor : foreground(), m_backIconSize));
}

void PageAppBar::handleBackKeysOf(QWidget* page)
{
    if (!m_back || !page)
        return;
    // While the arrow is disabled the step does nothing: it never falls
    // through to the page underneath.
    QPointer<QToolButton> back(m_back);
    BackSteps::take(page, [back] {
        if (back && back->isEnabled())
            back->click();
    });
}

void PageAppBar::changeEvent(QEvent* e)
{
    // Setting our own style sheet raises these events too: rebuild only when the theme changed.
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    QWidget::changeEvent(e);
}
