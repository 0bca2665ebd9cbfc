#include "widgets/panel/settings_list.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// An entry of the list: a tap anywhere on it that no control takes (its
// text, the space beside it) does what its control does.
class SettingsRow : public QWidget
{
public:
    SettingsRow(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("settingsRow"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->setAccepted(e->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

QAbstractButton* addRow(QVBoxLayout* list, QWidget* page, const QString& key, bool isSwitch, bool last,
    const SettingsListHooks& hooks)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* row = new SettingsRow([hooks, key] { hooks.activate(key); }, page);
    row->setMinimumHeight(48);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    auto* text = new QLabel(tr_(key), row);
    text->setObjectName(key);
    text->setWordWrap(true);
    QFont f = text->font();
    f.setPixelSize(16);
    text->setFont(f);
    line->addWidget(text, 1);
    QAbstractButton* control = nullptr;
    if (isSwitch) {
        auto* toggle = new ToggleSwitch(ToggleSwitch::Form::Compact, row);
        toggle->setObjectName(key + QStringLiteral("_switch"));
        QObject::connect(
            toggle, &QAbstractButton::toggled, page, [hooks, key](bool on) { hooks.toggle(key, on); });
        control = toggle;
    } else {
        auto* arrow = new QToolButton(row);
        arrow->setObjectName(key + QStringLiteral("_arrow"));
        arrow->setAutoRaise(true);
        arrow->setIcon(Icons::icon(Icons::Kind::ArrowForward, ext.textColor, 16));
        arrow->setIconSize(QSize(16, 16));
        arrow->setFixedSize(32, 32);
        arrow->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        QObject::connect(arrow, &QToolButton::clicked, page, [hooks, key] { hooks.activate(key); });
        control = arrow;
    }
    control->setAccessibleName(tr_(key));
    line->addWidget(control);
    list->addWidget(row);
    if (!last) {
        auto* divider = new QFrame(page);
        divider->setObjectName(QStringLiteral("settingsRule"));
        divider->setFixedHeight(1);
        QColor c = ext.textColor;
        c.setAlphaF(0.1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(c)));
        list->addWidget(divider);
    }
    return control;
}

}

PageAppBar* makeSettingsBar(const QString& title, QWidget* page, std::function<void()> onBack)
{
    auto* bar = static_cast<PageAppBar*>(makeSubPageBar(title, page, std::move(onBack)));
    useSettingsBarLook(bar);
    return bar;
}

void useSettingsBarLook(PageAppBar* bar, int backArrow)
{
    bar->useHeaderColours();
    bar->setBackIconSize(backArrow);
}

QScrollArea* makeSettingsList(const QList<PanelSettingsRow>& rows, QWidget* page, SettingsListHooks hooks,
    QHash<QString, QAbstractButton*>& controls)
{
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i)
        controls.insert(rows[i].key,
            addRow(list, page, rows[i].key, rows[i].kind == PanelSettingsRow::Kind::Switch,
                i == rows.size() - 1, hooks));
    list->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}
