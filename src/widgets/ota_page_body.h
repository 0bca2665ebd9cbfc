#pragma once

#include <QWidget>

class OtaController;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The firmware upgrade page under its title bar, the same on both page sets:
// a spinner while the version query runs, otherwise the device, its current
// and the latest firmware version, the update notes, the status line, the
// start button, the progress bar and the operating instructions, each
// following the OtaController. The page sets differ only in their look.
class OtaPageBody : public QWidget
{
    Q_OBJECT
public:
    struct Look {
        int maxWidth = 600; // of the content column
        int margin = 20; // around it
        int spacing = 16; // between its sections
        int buttonInset = 0; // of the start button, from each side
        int buttonHeight = 48;
        int barWidth = 300; // of the progress bar, 8 high
    };
    static Look desktopLook();
    // Design units of the phone's screen adaptation, the full width.
    static Look mobileLook();

    OtaPageBody(OtaController* controller, const Look& look, QWidget* parent);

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
    QWidget* _buildUpgradeButton(QWidget* parent);
    QWidget* _buildProgressBar(QWidget* parent);
    QWidget* _buildInstructions(QWidget* parent);
    QLabel* _buildInstructionItem(const QString& key, QWidget* parent);

    void follow();
    void applyTheme();

    OtaController* m_controller;
    Look m_look;
    QStackedWidget* m_body = nullptr;
    QLabel* m_latest = nullptr;
    QWidget* m_updateCard = nullptr;
    QLabel* m_updateHeading = nullptr;
    QLabel* m_updateText = nullptr;
    QLabel* m_prompt = nullptr;
    QWidget* m_startRow = nullptr;
    QPushButton* m_start = nullptr;
    QWidget* m_barRow = nullptr;
    QProgressBar* m_bar = nullptr;
    int m_appliedTheme = -1;
};
