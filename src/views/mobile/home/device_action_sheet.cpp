/*
 * Builds the sheet of actions for one device and paints its entries by hand. The constructor turns
 * the device's fields into labels and stacks three framed groups of buttons; its local helper
 * makes each button, ties the click to one callback and records it in m_entries, which entry()
 * searches by object name. An item paints inside the height its constructor fixed, and a group
 * paints its dividers from where the layout put its items. Label styles and icon colours are set
 * once at construction, while painted texts and frames ask the theme at each paint.
 */
#include "views/mobile/home/device_action_sheet.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/home/home_icons.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace
{

// This QColor constructor ignores the alpha byte, so these are opaque; a tint has to go through
// withAlpha.
const QColor kGreen(0xFF4CAF50);
const QColor kBlue(0xFF2196F3);
const QColor kPurple(0xFF9C27B0);
const QColor kOrange(0xFFFF9800);
const QColor kRed(0xFFF44336);
const QColor kGrey(0xFF9E9E9E);

// One entry: a tinted icon square, the title (and subtitle), a chevron.
class ActionItem : public QAbstractButton
{
public:
    // A destructive entry is red whatever colour is passed, so its icon, square and press
    // highlight match its title.
    ActionItem(HomeIcons::Kind icon, QColor colour, const QString& title, const QString& subtitle,
        bool destructive, QWidget* parent)
        : QAbstractButton(parent)
        , m_icon(icon)
        , m_colour(destructive ? kRed : colour)
        , m_subtitle(subtitle)
        , m_destructive(destructive)
    {
        // The title is kept as the button's own text, which paintEvent reads back; only the
        // subtitle needs a field.
        setText(title);
        setCursor(Qt::PointingHandCursor);
        // 14 above and below the icon's square or the lines, whichever is taller.
        QFont titleFont = font();
        // The pixel sizes 16 and 12 must stay equal to those in paintEvent, or the fixed height no
        // longer fits the lines drawn.
        titleFont.setPixelSize(16);
        QFont subFont = font();
        subFont.setPixelSize(12);
        const int lines = QFontMetrics(titleFont).height()
            + (subtitle.isEmpty() ? 0 : 2 + QFontMetrics(subFont).height());
        setFixedHeight(14 + std::max(36, lines) + 14);
    }
    QString subtitle() const { return m_subtitle; }

protected:
    // QAbstractButton paints nothing itself, so the whole entry is drawn here, in fixed columns
    // measured from both edges.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& ext = AppThemeExtension::current();
        if (isDown())
            p.fillRect(rect(), withAlpha(m_colour, 0.05));
        const QRectF square(16, (height() - 36) / 2.0, 36, 36);
        QPainterPath box;
        box.addRoundedRect(square, 10, 10);
        p.fillPath(box, withAlpha(m_colour, 0.1));
        HomeIcons::paint(p, m_icon, square.adjusted(8, 8, -8, -8), m_colour);
        QFont title = font();
        title.setPixelSize(16);
        title.setWeight(QFont::Medium);
        const int textX = 16 + 36 + 14;
        // What is left between the icon and the chevron: at a width of 328, textX is 66 and the
        // text gets 328 - 66 - 16 - 20 - 8 = 218.
        const int textW = width() - textX - 16 - 20 - 8;
        p.setFont(title);
        p.setPen(m_destructive ? kRed : ext.textColor);
        const int titleH = QFontMetrics(title).height();
        QFont sub = font();
        sub.setPixelSize(12);
        // The gap of 2 is counted here, so title and subtitle are centred as one block: in a
        // height of 72, lines of 24 and 18 start at (72 - 24 - 20) / 2 = 14.
        const int subH = m_subtitle.isEmpty() ? 0 : QFontMetrics(sub).height() + 2;
        const int top = (height() - titleH - subH) / 2;
        p.drawText(QRect(textX, top, textW, titleH), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(title).elidedText(text(), Qt::ElideRight, textW));
        if (!m_subtitle.isEmpty()) {
            p.setFont(sub);
            p.setPen(withAlpha(ext.textColor, 0.4));
            p.drawText(QRect(textX, top + titleH + 2, textW, subH), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(sub).elidedText(m_subtitle, Qt::ElideRight, textW));
        }
        HomeIcons::paint(p, HomeIcons::Kind::Chevron,
            QRectF(width() - 16 - 20, (height() - 20) / 2.0, 20, 20), withAlpha(ext.textColor, 0.25));
    }

private:
    HomeIcons::Kind m_icon;
    QColor m_colour;
    QString m_subtitle;
    // Needed for the title's ink alone; the other parts get their red through m_colour.
    bool m_destructive;
};

// A framed group of entries, dividers between them.
class ActionGroup : public QWidget
{
public:
    explicit ActionGroup(QWidget* parent)
        : QWidget(parent)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        // The gap of 1 is the strip in which paintEvent draws the dividers; without it they would
        // fall on the last row of the item above.
        m_layout->setSpacing(1);
    }
    void add(ActionItem* item)
    {
        m_layout->addWidget(item);
        m_items << item;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& ext = AppThemeExtension::current();
        QPainterPath frame;
        // A stroke is centred on its path, so the frame is drawn in by half the pen's 0.5 to keep
        // the edge from being clipped.
        frame.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 12, 12);
        p.fillPath(frame, AppTheme::current().scaffoldBackground);
        p.setPen(QPen(withAlpha(ext.accentColor, 0.3), 0.5));
        p.drawPath(frame);
        // Starts at the second item, so a group of one draws no divider. With a first item 64 high
        // the second lies at y 65 and the line at 64.
        for (int i = 1; i < m_items.size(); ++i) {
            const int y = m_items[i]->y() - 1;
            p.fillRect(QRect(15, y, width() - 30, 1), withAlpha(ext.accentColor, 0.1));
        }
    }

private:
    QVBoxLayout* m_layout;
    QList<ActionItem*> m_items;
};

// The 36 × 4 bar that shows the sheet can be dragged down.
class DragHandle : public QWidget
{
public:
    explicit DragHandle(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(AppThemeExtension::current().textColor, 0.2));
        // The layout decides the width, so the bar centres itself: in 360 it starts at 162.
        p.drawRoundedRect(QRectF((width() - 36) / 2.0, 0, 36, 4), 2, 2);
    }
};

// The online dot.
class Dot : public QWidget
{
public:
    Dot(QColor colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        setFixedSize(6, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

} // namespace

DeviceActionSheet::DeviceActionSheet(const DeviceModel& device, Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("deviceActionSheet");
    const auto& ext = AppThemeExtension::current();
    auto* outer = new QVBoxLayout(this);
    // No side margins here: the header insets itself by 20 and the groups by 16.
    outer->setContentsMargins(0, 8, 0, 16);
    outer->setSpacing(0);
    outer->addWidget(new DragHandle(this));
    outer->addSpacing(12);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 0, 20, 0);
    header->setSpacing(2);
    auto* name = new ElidedLabel(this);
    name->setObjectName("sheetName");
    name->setFullText(device.deviceName);
    name->setStyleSheet(
        QString("font-size: 18px; font-weight: 600; color: %1;").arg(cssColor(ext.textColor)));
    header->addWidget(name);
    auto* id = new ElidedLabel(this);
    id->setObjectName("sheetId");
    id->setFullText(device.deviceId);
    id->setStyleSheet(QString("font-size: 13px; color: %1;").arg(cssColor(ext.textColor)));
    header->addWidget(id);
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(new Dot(device.deviceOnline ? kGreen : kGrey, this));
    auto* state = new QLabel(tr_(device.deviceOnline ? "device_online" : "device_offline"), this);
    state->setObjectName("sheetStatus");
    state->setStyleSheet(QString("font-size: 12px; color: %1;").arg(cssColor(withAlpha(ext.textColor, 0.5))));
    status->addWidget(state);
    if (device.isShared) {
        auto* tag = new QLabel(tr_("shared"), this);
        tag->setObjectName("sharedTag");
        tag->setStyleSheet(QString("font-size: 11px; font-weight: 500; color: %1; background: %2;"
                                   " border-radius: 4px; padding: 1px 6px;")
                               .arg(cssColor(kOrange), cssColor(withAlpha(kOrange, 0.1))));
        status->addWidget(tag);
    }
    status->addStretch();
    header->addLayout(status);
    outer->addLayout(header);
    outer->addSpacing(8);

    auto* list = new QVBoxLayout;
    list->setContentsMargins(16, 0, 16, 0);
    list->setSpacing(12);
    // The order of calls is the order of entries(). A null subtitle becomes an empty string, which
    // ActionItem takes as having no second line.
    auto add = [this](ActionGroup* g, const char* key, HomeIcons::Kind icon, QColor colour,
                   const char* subtitle, bool destructive, std::function<void()> run) {
        auto* item
            = new ActionItem(icon, colour, tr_(key), subtitle ? tr_(subtitle) : QString(), destructive, g);
        // Named after the untranslated key, so entry() finds it in any language.
        item->setObjectName(QStringLiteral("action_") + key);
        // The callback is captured by copy because the constructor's locals are gone when the
        // click comes. Calling an empty std::function throws, hence the test; such an entry does
        // nothing.
        connect(item, &QAbstractButton::clicked, this, [run] {
            if (run)
                run();
        });
        g->add(item);
        m_entries << item;
    };
    auto* first = new ActionGroup(this);
    add(first, "enter_panel", HomeIcons::Kind::Panel, ext.accentColor, "view_realtime_data", false,
        actions.enterPanel);
    add(first, "add_to_home", HomeIcons::Kind::Home, kGreen, "add_to_home_shortcut", false,
        actions.addToHome);
    auto* second = new ActionGroup(this);
    add(second, "edit_name", HomeIcons::Kind::Edit, kBlue, nullptr, false, actions.editName);
    add(second, "edit_address", HomeIcons::Kind::Location, kPurple, nullptr, false, actions.editAddress);
    // A device shared to this account is not the account's to share on.
    if (!device.isShared)
        add(second, "share_this_device", HomeIcons::Kind::Share, kOrange, nullptr, false, actions.share);
    auto* third = new ActionGroup(this);
    add(third, "delete_device", HomeIcons::Kind::Delete, kRed, nullptr, true, actions.remove);
    list->addWidget(first);
    list->addWidget(second);
    list->addWidget(third);
    outer->addLayout(list);
}

// Takes the key without its prefix: "delete_device" finds "action_delete_device". The result is
// null for an unknown key, and for "share_this_device" on a shared device.
QAbstractButton* DeviceActionSheet::entry(const QString& titleKey) const
{
    for (QAbstractButton* b : m_entries)
        if (b->objectName() == "action_" + titleKey)
            return b;
    return nullptr;
}
