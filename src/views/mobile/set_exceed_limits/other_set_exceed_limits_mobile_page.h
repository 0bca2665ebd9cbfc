#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The phone's limit page of a model without one (E5, E6, R5, U4, G4, any
// unknown code): "feature_under_development" naming the route's model code,
// grey and centred under the title; without a device "device_info_error".
// Nothing is loaded or sent.
class OtherSetExceedLimitsMobilePage : public QWidget
{
    Q_OBJECT
public:
    explicit OtherSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    bool showsError() const { return m_error; }
    QString message() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void showMessage();
    QString m_modelCode;
    bool m_error = false;
    QLabel* m_message = nullptr;
};
