#pragma once

#include <QString>
#include <QWidget>

class PageAppBar;
class QLabel;

// The limit page of a model without one (R5, U4, G4, any unknown code): the
// title and a grey centred line saying that the feature is under
// development for that model code. Nothing is loaded or sent.
class OtherSetExceedLimitsDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit OtherSetExceedLimitsDesktopPage(QString modelCode, QWidget* parent = nullptr);
    QString message() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QString m_modelCode;
    PageAppBar* m_bar = nullptr;
    QLabel* m_message = nullptr;
};
