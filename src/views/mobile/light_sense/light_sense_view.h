#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class LightSenseController;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The patch of the screen that flashes: filled with the controller's colour,
// its status text in the centre. It repaints whenever the controller's
// ticker changes what it shows.
class LightSenseArea : public QWidget
{
    Q_OBJECT
public:
    explicit LightSenseArea(LightSenseController* controller, QWidget* parent = nullptr);
    // Called after each paint with the colour painted (the bench records them).
    void setPaintObserver(std::function<void(const QColor&)> observer) { m_observer = std::move(observer); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    LightSenseController* m_controller;
    std::function<void(const QColor&)> m_observer;
};

// The phone's screen-flash Wi-Fi provisioning page: the flashing area, the
// instructions of each device type with its video, the SSID and password
// fields, and start, stop and back. A view over its controller, which it
// owns for as long as it stands.
class LightSenseView : public QWidget
{
    Q_OBJECT
public:
    explicit LightSenseView(QWidget* parent = nullptr);
    explicit LightSenseView(std::unique_ptr<LightSenseController> controller, QWidget* parent = nullptr);
    ~LightSenseView() override;

    LightSenseController* controller() const { return m_controller.get(); }
    LightSenseArea* area() const { return m_area; }
    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* ssidField() const { return m_ssid; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* backButton() const { return m_back; }
    // The video button of tab `index`.
    QPushButton* videoButton(int index) const;

    void closeKeyboard();

    // One device type's instructions: its tab, its video's setting, its steps.
    struct Tab;

private:
    QWidget* buildInstructions(QWidget* parent);
    QWidget* instructionPane(const Tab& tab, QWidget* parent);
    QWidget* buildFields(QWidget* parent);
    void addButtons(QVBoxLayout* column, QWidget* parent);

    std::unique_ptr<LightSenseController> m_controller;
    LightSenseArea* m_area = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_ssid = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_back = nullptr;
};
