#include "widgets/limits/limit_mobile_region.h"

#include "controllers/limits/limit_controller.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_page_style.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Style = LimitPageStyle;

namespace LimitMobileRows
{

std::function<QList<int>(const LimitController&)> atPosition(int position)
{
    return [position](const LimitController& c) -> QList<int> {
        if (c.channels().isEmpty())
            return {};
        return { int(c.channels().size()) > position ? position : 0 };
    };
}

std::function<QList<int>(const LimitController&)> named(const QString& channelName, int position)
{
    return [channelName, position](const LimitController& c) -> QList<int> {
        const int at = c.rowIndex(channelName);
        if (at >= 0)
            return { at };
        return atPosition(position)(c);
    };
}

std::function<QList<int>(const LimitController&)> translated(const QString& titleKey, int position)
{
    return [titleKey, position](const LimitController& c) -> QList<int> {
        const int at = c.rowIndex(tr_(titleKey));
        if (at >= 0)
            return { at };
        return atPosition(position)(c);
    };
}

std::function<QList<int>(const LimitController&)> group(const QStringList& channelNames)
{
    return [channelNames](const LimitController& c) -> QList<int> {
        QList<int> out;
        for (const QString& name : channelNames)
            out << c.rowIndex(name);
        return out;
    };
}

QList<LimitMobilePanel> groupPanels(const QList<LimitGroup>& groups)
{
    QList<LimitMobilePanel> panels;
    for (const LimitGroup& g : groups)
        panels << LimitMobilePanel { g.titleKey, { { g.key, g.unit, group(g.channelNames), g.chipLabels } } };
    return panels;
}

QList<LimitMobilePanel> rowPanels(const QList<LimitRow>& rows, const QStringList& tabKeys)
{
    QList<LimitMobilePanel> panels;
    for (int i = 0; i < rows.size(); ++i)
        panels << LimitMobilePanel { i < tabKeys.size() ? tabKeys[i] : rows[i].titleKey,
            { { rows[i].channelName, rows[i].unit, named(rows[i].channelName, i) } } };
    return panels;
}

}

namespace LimitMobileRegions
{

Factory tabs(
    QStringList hintKeys, std::function<QList<LimitMobilePanel>(const std::optional<DeviceModel>&)> panels)
{
    return [hintKeys = std::move(hintKeys), panels = std::move(panels)](LimitController& controller,
               const std::optional<DeviceModel>& device, QWidget* parent) -> LimitChannelRegion* {
        return new LimitMobileChannelTabs(controller, hintKeys, panels(device), parent);
    };
}

Factory gears()
{
    return [](LimitController& controller, const std::optional<DeviceModel>&,
               QWidget* parent) -> LimitChannelRegion* {
        return new LimitGearCard(controller, LimitGearCard::Layout::Phone, parent);
    };
}

}

LimitLiveRowView::Look LimitMobileChannelTabs::rowLook(const QString& hint)
{
    LimitLiveRowView::Look look;
    look.fieldSize = { 80, 30 };
    look.hint = hint;
    look.phoneChips = true;
    look.alwaysEditable = true;
    return look;
}

LimitMobileChannelTabs::LimitMobileChannelTabs(LimitController& controller, const QStringList& hintKeys,
    const QList<LimitMobilePanel>& panels, QWidget* parent)
    : LimitChannelRegion(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("limitMobileChannels"));
    setAttribute(Qt::WA_StyledBackground);
    const AppThemeExtension& ext = AppThemeExtension::current();
    // Set once per build: a theme change builds the page's body anew.
    setStyleSheet(QStringLiteral(
        "#limitMobileChannels { background: %1; border-radius: 12px; }"
        "QPushButton#limitTab { background: %1; color: %3; border: none; border-top-left-radius: 8px;"
        " border-top-right-radius: 8px; padding: 6px 2px; }"
        "QPushButton#limitTab[selected=\"true\"] { background: %2; color: %4; font-weight: 600; }"
        "#limitPanelArea { background: %2; border-radius: 8px; }"
        "#limitHint { color: %3; font-size: 12px; background: transparent; }")
                      .arg(cssColor(ext.highlightBackgroundColor), cssColor(ext.cardBackgroundColor),
                          cssColor(Style::withAlpha(ext.textColor, 0.8)), cssColor(ext.accentColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(6);
    for (const QString& key : hintKeys) {
        auto* hint = new QLabel(tr_(key), this);
        hint->setObjectName(QStringLiteral("limitHint"));
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    if (panels.size() > 1) {
        auto* tabLine = new QHBoxLayout;
        tabLine->setSpacing(3);
        tabLine->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < panels.size(); ++i) {
            auto* tab = new QPushButton(tr_(panels[i].tabKey), this);
            tab->setProperty("fullText", tab->text());
            tab->setObjectName(QStringLiteral("limitTab"));
            tab->setCursor(Qt::PointingHandCursor);
            tab->setMinimumWidth(0);
            tab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            tabLine->addWidget(tab, 1);
            m_tabs << tab;
            connect(tab, &QPushButton::clicked, this, [this, i] { select(i); });
        }
        column->addLayout(tabLine);
        column->setSpacing(6);
    }
    m_area = new QStackedWidget(this);
    m_area->setObjectName(QStringLiteral("limitPanelArea"));
    m_area->setAttribute(Qt::WA_StyledBackground);
    for (int p = 0; p < panels.size(); ++p) {
        auto* panel = new QWidget(m_area);
        auto* line = new QHBoxLayout(panel);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto* body = new QWidget(panel);
        auto* bodyLine = new QHBoxLayout(body);
        bodyLine->setContentsMargins(8, 6, 8, 6);
        bodyLine->setSpacing(10);
        for (const LimitMobileColumn& col : panels[p].columns) {
            auto* pair = new QWidget(body);
            auto* rows = new QVBoxLayout(pair);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(4);
            if (!col.captionKey.isEmpty())
                rows->addWidget(Style::title(tr_(col.captionKey), pair, 13), 0, Qt::AlignHCenter);
            const auto rowsOf = [&controller, f = col.rows] { return f(controller); };
            for (bool upper : { true, false }) {
                if (!upper)
                    rows->addWidget(Style::divider(pair));
                auto* row = new LimitLiveRowView(controller,
                    { col.keyPrefix + (upper ? QStringLiteral("_upper") : QStringLiteral("_lower")), upper,
                        rowsOf, col.chips },
                    col.unit, rowLook(), pair);
                // Field and unit under the label, until the panel proves wide enough.
                row->setCompact(true);
                rows->addWidget(row);
                m_rows << row;
                m_panelOf << p;
            }
            bodyLine->addWidget(pair, 1);
        }
        line->addWidget(body, 1);
        m_panelBodies << body;
        m_area->addWidget(panel);
    }
    column->addWidget(m_area);
    column->addStretch(1);
    select(0);
}

void LimitMobileChannelTabs::select(int index)
{
    if (index < 0 || index >= m_area->count())
        return;
    m_selected = index;
    m_area->setCurrentIndex(index);
    for (int i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i]->setProperty("selected", i == index);
        m_tabs[i]->style()->unpolish(m_tabs[i]);
        m_tabs[i]->style()->polish(m_tabs[i]);
    }
}

QList<LimitLiveRowView*> LimitMobileChannelTabs::panelRows(int panel) const
{
    QList<LimitLiveRowView*> out;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_panelOf[i] == panel)
            out << m_rows[i];
    return out;
}

void LimitMobileChannelTabs::refresh()
{
    const bool any = !m_controller.channels().isEmpty();
    for (QWidget* body : m_panelBodies)
        body->setVisible(any);
    for (LimitLiveRowView* r : m_rows)
        r->refresh();
}

void LimitMobileChannelTabs::resizeEvent(QResizeEvent* e)
{
    // A label wider than its tab breaks at its spaces, in a smaller type
    // (down to 9 px) while one word is still too wide; every tab is as
    // tall as the tallest, so the strip stays even.
    int lines = 1;
    for (QAbstractButton* tab : m_tabs) {
        const QStringList words = tab->property("fullText").toString().split(QLatin1Char(' '));
        const int room = std::max(1, tab->width() - 4);
        // Measured in the selected tab's heavier weight, so selecting a tab cuts nothing.
        QFont font = tab->font();
        font.setWeight(QFont::DemiBold);
        int px = 13;
        for (; px > 9; --px) {
            font.setPixelSize(px);
            const QFontMetrics m(font);
            if (std::all_of(words.begin(), words.end(),
                    [&](const QString& w) { return m.horizontalAdvance(w) <= room; }))
                break;
        }
        font.setPixelSize(px);
        QFont plain = tab->font();
        plain.setPixelSize(px);
        tab->setFont(plain);
        const QFontMetrics m(font);
        QStringList shown;
        for (const QString& w : words) {
            if (!shown.isEmpty() && m.horizontalAdvance(shown.last() + QLatin1Char(' ') + w) <= room)
                shown.last() += QLatin1Char(' ') + w;
            else
                shown << w;
        }
        lines = std::max(lines, int(shown.size()));
        const QString text = shown.join(QLatin1Char('\n'));
        if (tab->text() != text)
            tab->setText(text);
    }
    for (QAbstractButton* tab : m_tabs)
        tab->setMinimumHeight(lines > 1 ? QFontMetrics(tab->font()).lineSpacing() * lines + 12 : 0);
    // A row narrower than its parts puts its field and unit on a line of their own.
    int columns = 1;
    for (int p = 0; p < m_area->count(); ++p)
        columns = std::max(columns, int(panelRows(p).size() / 2));
    const bool compact = width() / columns < 300;
    for (LimitLiveRowView* r : m_rows)
        r->setCompact(compact);
    LimitChannelRegion::resizeEvent(e);
}
