#pragma once

#include "controllers/page_services.h"
#include "controllers/shared_devices_controller.h"
#include "models/device_share_model.h"
#include "widgets/lists/list_page_frame.h"
#include "widgets/lists/option_dialog.h"

#include <QDate>
#include <QDialog>
#include <QPointer>

#include <QCoro/QCoroTask>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QRadioButton;
class WindowedRows;

// One share in the share lists: the device name in bold over the id line, a
// person line, an expiry line and the control line (green check when control
// is allowed, grey cross otherwise). A click anywhere opens the share's menu.
// Every row has one height, so a list builds only the rows in view; each line
// shows at most kShownLineLength characters of its text (the share itself,
// and what the menu and its dialogs show, keep the whole text).
class ShareRow : public ClickableCard
{
    Q_OBJECT
public:
    struct Texts {
        QString idLine;
        QString personLine;
        QString expiryLine;
        QString controlLine;
    };
    ShareRow(const DeviceShareModel& share, const Texts& texts, QWidget* parent);

    static constexpr int kHeight = 136;
    static constexpr qsizetype kShownLineLength = 256;

    QString nameText() const;
    QString controlText() const;
    bool showsControlAllowed() const { return m_allowed; }
    QStringList lineTexts() const; // every line, top to bottom

private:
    bool m_allowed;
    QList<QLabel*> m_lines;
};

// The frame of the share pages of both page sets: a view of its
// SharedDevicesController (entries replaced as a whole by each successful
// load, three body states). The phone's frame has the header look and the
// whole width, and its menus rise in a bottom sheet. Of a long list only the
// rows in view and near it exist as widgets.
class SharePageBase : public ListPageFrame
{
    Q_OBJECT
public:
    using Side = SharedDevicesController::Side;
    using PageSet = SharedDevicesController::PageSet;

    SharedDevicesController* controller() const { return m_controller; }
    bool isLoading() const { return m_controller->isLoading(); }
    const QList<DeviceShareModel>& entries() const { return m_controller->entries(); }
    // The rows built (those in view and near it), top to bottom.
    QList<ShareRow*> shareRows() const;
    bool isPhone() const { return m_controller->pageSet() == PageSet::Mobile; }

    // Loads the entries; also the pull-to-refresh action.
    QCoro::Task<void> _loadDevices();

protected:
    SharePageBase(
        Side side, PageSet set, const QString& title, const PageServices& services, QWidget* parent);

    virtual ShareRow::Texts rowTexts(const DeviceShareModel& share) const = 0;
    virtual QCoro::Task<void> _showDeviceMenu(DeviceShareModel share) = 0;
    void retranslate() override { render(); }
    // The entry menu: the desktop's simple dialog titled with the device name,
    // or the phone's untitled bottom sheet. The chosen index, or -1.
    QCoro::Task<int> chooseOption(QString title, QList<OptionDialog::Option> options);

    static QString dateText(const QDateTime& t) { return t.date().toString(QStringLiteral("yyyy-MM-dd")); }

private:
    void render();

    SharedDevicesController* m_controller;
    WindowedRows* m_rows = nullptr;
};

// The expiry dialog: the current date, a button that opens the date picker
// (today to 365 days ahead) and shows the selected date, cancel and confirm.
class ShareExpiryDialog : public QDialog
{
    Q_OBJECT
public:
    ShareExpiryDialog(const QDate& current, QWidget* parent);
    QDate selectedDate() const { return m_selected; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* confirmButton() const { return m_confirm; }
    // The picker's first and last day, and the day it opens on: the selected
    // date, or the nearest day inside the range when it lies outside.
    static QDate firstDay();
    static QDate lastDay();
    QDate pickerStartDay() const;

    // Opens the picker; a picked day becomes the selected date, a dismissed
    // picker changes nothing.
    QCoro::Task<void> pickDate();
    QDialog* picker() const { return m_picker; }

private:
    QDate m_selected;
    QPushButton* m_select;
    QPushButton* m_confirm;
    QPointer<QDialog> m_picker;
};

// The control dialog: two radio entries (allowed, not allowed), cancel and confirm.
class ShareControlDialog : public QDialog
{
    Q_OBJECT
public:
    ShareControlDialog(bool current, QWidget* parent);
    bool selectedRight() const;
    QRadioButton* allowButton() const { return m_allow; }
    QRadioButton* denyButton() const { return m_deny; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QRadioButton* m_allow;
    QRadioButton* m_deny;
    QPushButton* m_confirm;
};
