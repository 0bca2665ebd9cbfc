#pragma once

#include <QWidget>

#include <memory>

class OtaController;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Page of route "/ota_upgrade" on the desktop: the device, its current and the
// latest firmware version, the update notes, the status line, the start
// button, the progress bar and the operating instructions, all following the
// OtaController its factory hands in: one per opening, which the page starts
// (onInit) and takes with it when it goes (onClose).
class OtaViewDesktop : public QWidget
{
    Q_OBJECT
public:
    explicit OtaViewDesktop(std::unique_ptr<OtaController> controller, QWidget* parent = nullptr);
    ~OtaViewDesktop() override;

    OtaController* controller() const { return m_controller.get(); }
    bool showsSpinner() const;
    QLabel* latestVersionValue() const { return m_latest; }
    QWidget* updateCard() const { return m_updateCard; }
    QLabel* updateHeading() const { return m_updateHeading; }
    QLabel* updateText() const { return m_updateText; }
    QLabel* promptLabel() const { return m_prompt; }
    QPushButton* upgradeButton() const { return m_start; }
    QProgressBar* progressBar() const { return m_bar; }

protected:
    void changeEvent(QEvent* e) override;

private:
    QWidget* _buildContent(QWidget* parent);
    QWidget* _buildDeviceInfoCard(QWidget* parent);
    QLabel* _buildInfoRow(const QString& labelKey, const QString& value, QVBoxLayout* into, QWidget* parent);
    QWidget* _buildUpdateInfoCard(QWidget* parent);
    QLabel* _buildPromptText(QWidget* parent);
    QPushButton* _buildUpgradeButton(QWidget* parent);
    QWidget* _buildProgressBar(QWidget* parent);
    QWidget* _buildInstructions(QWidget* parent);
    QLabel* _buildInstructionItem(const QString& key, QWidget* parent);

    void follow();
    void applyTheme();

    std::unique_ptr<OtaController> m_controller;
    QStackedWidget* m_body = nullptr;
    QLabel* m_latest = nullptr;
    QWidget* m_updateCard = nullptr;
    QLabel* m_updateHeading = nullptr;
    QLabel* m_updateText = nullptr;
    QLabel* m_prompt = nullptr;
    QPushButton* m_start = nullptr;
    QWidget* m_barRow = nullptr;
    QProgressBar* m_bar = nullptr;
    int m_appliedTheme = -1;
};
