#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class DeviceModel;
class MqttMessageService;
class ElidedLabel;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

// The pieces of the colour-screen multimeter's signal-source and PWM tabs.
// Both tabs are a control card 450 wide on the panel's gradient beside a
// second part of the row; the texts on the gradient are white.

// The card's top bar: a back arrow that closes the panel (Router::back()),
// the device name (bold) over a second line, and the network link ("MAC IP"
// with a router icon, or "IMEI ICCID" with a SIM-card icon for a 4G device)
// that opens the network-information dialog (asking the device through the
// broker service handed in).
class MultimeterTabTopBar : public QWidget
{
    Q_OBJECT
public:
    explicit MultimeterTabTopBar(QPointer<MqttMessageService> mqtt, QWidget* parent = nullptr);
    void setDevice(const DeviceModel& device, const QString& secondLine);

    QString nameText() const;
    QString secondLineText() const;
    QString linkText() const;
    QPushButton* backButton() const { return m_back; }
    QPushButton* linkButton() const { return m_link; }

private:
    QPushButton* m_back;
    ElidedLabel* m_name; // a name longer than the card ends in an ellipsis
    QLabel* m_second;
    QPushButton* m_link;
    QString m_deviceId;
    QPointer<MqttMessageService> m_mqtt;
};

// The status line: items of an icon over a small label. The first is the
// link (Wi-Fi, or cellular bars for a 4G device when the tab shows them)
// labelled "online" / "offline", white online and grey offline; the others
// are fixed.
class MultimeterTabStatusBar : public QWidget
{
    Q_OBJECT
public:
    struct Item {
        QString icon;
        QString labelKey;
    };
    explicit MultimeterTabStatusBar(const QList<Item>& fixedItems, QWidget* parent = nullptr);
    void setLink(bool cellular, bool online);

    // The items as "icon label", in order, joined by " | ".
    QString text() const;

private:
    QLabel* m_linkIcon;
    QLabel* m_linkLabel;
    QString m_linkKind;
    QWidget* m_link;
    QStringList m_fixed;
};

// A translucent value card: the title at the left, a minus and a plus button
// (small white text buttons, 28 high) at the right, and under them a slider from 0 to `maximum` in steps
// of 1. The tab wires the controls; showValue() sets the title and places the
// thumb at the value limited to the slider's range without a signal.
class MultimeterTabSliderCard : public QFrame
{
    Q_OBJECT
public:
    MultimeterTabSliderCard(const QString& name, const QString& minusText, const QString& plusText,
        int maximum, QWidget* parent = nullptr);

    void showValue(const QString& title, int value);

    QLabel* title() const { return m_title; }
    QPushButton* minusButton() const { return m_minus; }
    QPushButton* plusButton() const { return m_plus; }
    QSlider* slider() const { return m_slider; }

private:
    QLabel* m_title;
    QPushButton* m_minus;
    QPushButton* m_plus;
    QSlider* m_slider;
};

// The control card: rounded, on the theme's gradient, 450 wide; from the top
// its top bar and status line, then the rows the tab adds. Tool buttons are
// raised buttons of the icon and the translated key, named by the key, in
// rows spread evenly over the card.
class MultimeterTabControlCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    struct Tool {
        const char* key;
        const char* icon;
        std::function<void()> action;
    };

    MultimeterTabControlCard(const QList<MultimeterTabStatusBar::Item>& fixedStatusItems,
        QPointer<MqttMessageService> mqtt, QWidget* parent);

    void addToolRow(const QList<Tool>& tools);
    void addRow(QWidget* row);
    // Keeps the rows at the top.
    void finish();

    MultimeterTabTopBar* topBar() const { return m_topBar; }
    MultimeterTabStatusBar* statusBar() const { return m_status; }
    QPushButton* toolButton(const QString& key) const { return m_tools.value(key); }

private:
    QVBoxLayout* m_column;
    MultimeterTabTopBar* m_topBar;
    MultimeterTabStatusBar* m_status;
    QHash<QString, QPushButton*> m_tools;
};
