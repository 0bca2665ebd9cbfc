#pragma once

#include "widgets/ota_page_body.h"

#include <QWidget>

#include <memory>

class OtaController;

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
    bool showsSpinner() const { return m_body->showsSpinner(); }
    QLabel* latestVersionValue() const { return m_body->latestVersionValue(); }
    QWidget* updateCard() const { return m_body->updateCard(); }
    QLabel* updateHeading() const { return m_body->updateHeading(); }
    QLabel* updateText() const { return m_body->updateText(); }
    QLabel* promptLabel() const { return m_body->promptLabel(); }
    QPushButton* upgradeButton() const { return m_body->upgradeButton(); }
    QProgressBar* progressBar() const { return m_body->progressBar(); }

private:
    std::unique_ptr<OtaController> m_controller;
    OtaPageBody* m_body = nullptr;
};
