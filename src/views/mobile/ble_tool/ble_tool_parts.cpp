#include "views/mobile/ble_tool/ble_tool_parts.h"

#include "controllers/tools/ble_tool_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/mobile/auth/mobile_account_parts.h"
#include "widgets/app_theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

namespace
{
void dim(QWidget* w, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect)
            w->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// Two links of a chain; crossed out while nothing is connected.
class LinkIcon : public QWidget
{
public:
    explicit LinkIcon(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("linkIcon"));
        setFixedSize(28, 28);
    }
    void setLinked(bool linked)
    {
        m_linked = linked;
        dim(this, linked ? 1.0 : 0.5);
        update();
    }
    bool linked() const { return m_linked; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = AppThemeExtension::current().accentColor;
        p.setPen(QPen(c, 2.2));
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-11, -4.5, 12, 9), 4.5, 4.5);
        p.drawRoundedRect(QRectF(-1, -4.5, 12, 9), 4.5, 4.5);
        if (!m_linked) {
            p.rotate(90);
            p.drawLine(QPointF(-12, 0), QPointF(12, 0));
        }
    }

private:
    bool m_linked = false;
};

QString accentButtonStyle(int radius)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                          " padding: 0 12px; font-size: %3px; }")
        .arg(BleToolParts::buttonColour().name())
        .arg(radius)
        .arg(ScreenUtil::spPx(14));
}
}

namespace BleToolParts
{

QColor buttonColour()
{
    // The theme's accent, darkened until white text on it reads at 4.5 : 1.
    return backgroundFor(Qt::white, AppThemeExtension::current().accentColor);
}

DeviceList::DeviceList(BleToolController* controller, int designHeight, QString emptyText, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_emptyText(std::move(emptyText))
{
    setObjectName(QStringLiteral("deviceList"));
    setFixedHeight(ScreenUtil::hPx(designHeight));
    const AppThemeExtension& t = AppThemeExtension::current();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("deviceListFrame"));
    frame->setStyleSheet(QStringLiteral("#deviceListFrame { border: 1px solid %1; border-radius: 8px; }")
                             .arg(t.textColor.lighter(160).name()));
    outer->addWidget(frame);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(4, 4, 4, 4);
    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_rows = new QWidget(scroll);
    m_rows->setObjectName(QStringLiteral("deviceRows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rows);
    m_scroll = scroll;
    inFrame->addWidget(scroll);
    m_empty = new QLabel(m_emptyText, frame);
    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(t.textColor.name()));
    inFrame->addWidget(m_empty);
    refresh();
}

int DeviceList::rowCount() const
{
    return m_rowsLayout->count() - 1;
}

QPushButton* DeviceList::connectButton(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return m_rowsLayout->itemAt(row)->widget()->findChild<QPushButton*>(QStringLiteral("connectButton"));
}

void DeviceList::refresh()
{
    while (m_rowsLayout->count() > 1) {
        QLayoutItem* item = m_rowsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    const AppThemeExtension& t = AppThemeExtension::current();
    const QStringList titles = m_controller->rowTitles();
    const bool connected = m_controller->isConnected();
    for (int i = 0; i < titles.size(); ++i) {
        auto* row = new QFrame(m_rows);
        row->setObjectName(QStringLiteral("deviceRow"));
        row->setStyleSheet(QStringLiteral("#deviceRow { background: %1; border-radius: 6px; }")
                               .arg(t.cardBackgroundColor.name()));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 0, 0);
        auto* title = new QLabel(titles.at(i), row);
        title->setObjectName(QStringLiteral("deviceTitle"));
        title->setStyleSheet(
            QStringLiteral("color: %1; font-size: %2px;").arg(t.textColor.name()).arg(ScreenUtil::spPx(15)));
        line->addWidget(title, 1);
        auto* add = new QPushButton(QStringLiteral("+"), row);
        add->setObjectName(QStringLiteral("connectButton"));
        add->setFixedSize(48, 48);
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                          " font-size: 26px; font-weight: bold; }")
                               .arg(t.accentColor.name()));
        connect(add, &QPushButton::clicked, this, [this, i] {
            if (m_beforeTap)
                m_beforeTap();
            m_controller->onConnectDevice(i);
        });
        line->addWidget(add);
        // While connected every row shows its disabled look.
        row->setEnabled(!connected);
        dim(add, connected ? 0.3 : 1.0);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
    }
    // An empty list shows its text in the box's centre, or nothing.
    m_scroll->setVisible(!titles.isEmpty());
    m_empty->setVisible(titles.isEmpty() && !m_emptyText.isEmpty());
}

ActionRow::ActionRow(BleToolController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("actionRow"));
    const AppThemeExtension& t = AppThemeExtension::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, ScreenUtil::hPx(8), 0, ScreenUtil::hPx(8));
    m_search = new QPushButton(tr_("search_devices"), this);
    m_search->setObjectName(QStringLiteral("searchButton"));
    m_search->setFixedHeight(36);
    m_search->setStyleSheet(accentButtonStyle(18));
    connect(m_search, &QPushButton::clicked, this, [this] {
        if (m_beforeTap)
            m_beforeTap();
        m_controller->startFind();
    });
    auto* status = new QWidget(this);
    auto* statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(2);
    auto* icon = new LinkIcon(status);
    m_link = icon;
    statusColumn->addWidget(icon, 0, Qt::AlignHCenter);
    m_name = new QLabel(status);
    m_name->setObjectName(QStringLiteral("connectionName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;").arg(t.textColor.name()).arg(ScreenUtil::spPx(12)));
    statusColumn->addWidget(m_name);
    m_disconnect = new QPushButton(tr_("disconnect_bluetooth"), this);
    m_disconnect->setObjectName(QStringLiteral("disconnectButton"));
    m_disconnect->setFixedHeight(36);
    m_disconnect->setStyleSheet(accentButtonStyle(18));
    connect(m_disconnect, &QPushButton::clicked, this, [this] {
        if (m_beforeTap)
            m_beforeTap();
        m_controller->disconnect();
    });
    row->addWidget(m_search, 1);
    row->addWidget(status, 1);
    row->addWidget(m_disconnect, 1);
    refresh();
}

void ActionRow::refresh()
{
    const bool connected = m_controller->isConnected();
    static_cast<LinkIcon*>(m_link)->setLinked(connected);
    m_name->setText(connected ? m_controller->connectedDeviceName() : tr_("bluetooth_not_connected"));
    // Dimmed while nothing is connected, and still pressable.
    dim(m_disconnect, connected ? 1.0 : 0.5);
}

QLabel* addAdapterNote(BleToolController* controller, QVBoxLayout* column, QWidget* parent)
{
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("adapterNote"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                            .arg(QString::fromLatin1(AppTheme::currentIsDark() ? "#EF5350" : "#C62828"))
                            .arg(ScreenUtil::spPx(13)));
    const bool missing = controller->adapterUnavailable();
    note->setText(missing ? tr_("bluetooth_adapter_unavailable") : QString());
    note->setVisible(missing);
    column->addWidget(note);
    return note;
}

MobileAccount::LoadingCover* addSearchCover(BleToolController* controller, QWidget* page)
{
    auto* cover = new MobileAccount::LoadingCover(page);
    cover->setObjectName(QStringLiteral("searchCover"));
    QObject::connect(controller, &BleToolController::searchingChanged, cover,
        [cover](bool on) { cover->setCovering(on); });
    return cover;
}

QPushButton* wideButton(const QString& text, const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setFixedHeight(ScreenUtil::hPx(44));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(accentButtonStyle(ScreenUtil::hPx(22)));
    return b;
}

}

#include "views/mobile/ble_tool/ble_tool_fields.h"

#include <QLineEdit>

namespace BleToolParts
{

QLineEdit* addFieldRow(
    QVBoxLayout* column, QWidget* parent, const QString& label, const QString& hint, const char* objectName)
{
    const AppThemeExtension& t = AppThemeExtension::current();
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, ScreenUtil::hPx(6), 0, ScreenUtil::hPx(6));
    auto* name = new QLabel(label, row);
    name->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2px;").arg(t.textColor.name()).arg(ScreenUtil::spPx(14)));
    line->addWidget(name);
    auto* field = new QLineEdit(row);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setPlaceholderText(hint);
    field->setFixedHeight(ScreenUtil::hPx(40));
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: none; border-radius: 6px;"
                       " padding: 0 8px; font-size: %3px; }")
            .arg(t.inputBackgroundColor.name(), t.textColor.name())
            .arg(ScreenUtil::spPx(14)));
    line->addWidget(field, 1);
    column->addWidget(row);
    return field;
}

QLabel* addText(QVBoxLayout* column, QWidget* parent, const QString& text, int designFontSize, bool bold,
    const char* objectName)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(AppThemeExtension::current().textColor.name())
                             .arg(ScreenUtil::spPx(designFontSize))
                             .arg(bold ? 600 : 400));
    column->addWidget(label);
    return label;
}

}
