#pragma once

#include <QWidget>

class OtaController;
class OtaPageBody;

// Page of route "/ota_upgrade" on the phone: the upgrade page's content in the
// phone's look, under a bar in the header colours with the title centred. The
// controller lives in the registry for as long as the page: one already
// registered is used, else the page registers a new one; the page removes it
// (its close step runs) when it goes.
class OtaView : public QWidget
{
    Q_OBJECT
public:
    explicit OtaView(QWidget* parent = nullptr);
    ~OtaView() override;

    OtaController* controller() const { return m_controller; }
    OtaPageBody* body() const { return m_body; }

private:
    OtaController* m_controller;
    OtaPageBody* m_body;
};
