#include "widgets/panel/panel_action_row.h"

#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

QString panelActionSheet(const QColor& background)
{
    // A pill: the corners half the button's 40.
    return QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 20px; font-size: 12px;"
                          " font-weight: 500; }")
        .arg(cssColor(background), cssColor(AppThemeExtension::current().headerForegroundColor));
}

QIcon glyphIcon(const QString& glyph, int size, const QColor& colour)
{
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = qApp->font();
    f.setPixelSize(size - 2);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    p.end();
    return QIcon(pm);
}

void setPanelActionIcon(QPushButton* button, const QString& glyph)
{
    constexpr int kIcon = 20;
    button->setIcon(glyphIcon(glyph, kIcon, AppThemeExtension::current().headerForegroundColor));
    button->setIconSize(QSize(kIcon, kIcon));
}

QPushButton* makePanelActionButton(const QString& key, const QString& icon, const QString& label,
    std::function<void()> action, QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* b = new QPushButton(label, parent);
    b->setObjectName(key);
    b->setFixedHeight(40);
    setPanelActionIcon(b, icon);
    b->setStyleSheet(panelActionSheet(ext.buttonBackgroundColor));
    QObject::connect(b, &QPushButton::clicked, b, std::move(action));
    return b;
}

PanelActionRow::PanelActionRow(QWidget* parent)
    : QFrame(parent)
    , m_grid(new QGridLayout(this))
{
    stylePanelCard(this);
    m_grid->setContentsMargins(12, 8, 12, 8);
    // The buttons stand 10 apart.
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(10);
}

QPushButton* PanelActionRow::addAction(
    const QString& key, const QString& icon, const QString& label, std::function<void()> action)
{
    auto* b = makePanelActionButton(key, icon, label, std::move(action), this);
    // The row, not the labels, sets the width: arrange() wraps the row
    // before a label would be cut.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_order.append(b);
    m_byKey.insert(key, b);
    m_columns = 0;
    arrange();
    return b;
}

void PanelActionRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrange();
}

void PanelActionRow::arrange()
{
    // The buttons share a row equally: the widest label decides.
    const QMargins m = m_grid->contentsMargins();
    const int spacing = std::max(0, m_grid->horizontalSpacing());
    int widest = 0;
    for (QPushButton* b : std::as_const(m_order))
        widest = std::max(widest, b->sizeHint().width());
    const int count = int(m_order.size());
    const int needed = m.left() + m.right() + count * widest + std::max(0, count - 1) * spacing;
    const int columns = width() >= needed || count < 2 ? count : (count + 1) / 2;
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QPushButton* b : std::as_const(m_order))
        m_grid->removeWidget(b);
    for (int i = 0; i < count; ++i)
        m_grid->addWidget(m_order[i], i / columns, i % columns);
    for (int c = 0; c < count; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}
