#pragma once

#include "controllers/page_services.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class MeasuringPanelBase;
class PanelSettingsModel;
class QAbstractButton;

// The phone's other-settings page of a live panel, a view on the family's
// PanelSettingsModel: the family's entries, the marking switches, the
// display switches and the firmware entry, each switch stored at once and
// handed to the panel (which stores it too and redraws). A family entry the
// guard lets through is handed on as entryChosen() for the page set to open
// what it opens; the firmware entry goes to its route in the model.
class MobileOtherSettingsPage : public QWidget
{
    Q_OBJECT
public:
    MobileOtherSettingsPage(MeasuringPanelBase& core, PageServices services, QWidget* parent);

    // Shows the page over the whole of its parent; the back arrow closes it.
    void open();

    PanelSettingsModel* model() const { return m_model; }
    QStringList entryKeys() const;
    // What a tap on the row does; a switch row moves to `on`.
    void activate(const QString& key);
    void toggle(const QString& key, bool on);
    bool switchState(const QString& key) const;
    QAbstractButton* rowButton(const QString& key) const { return m_buttons.value(key); }

signals:
    void entryChosen(const QString& key);
    void backRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncSwitches();

    QPointer<MeasuringPanelBase> m_core;
    PanelSettingsModel* m_model;
    QHash<QString, QAbstractButton*> m_buttons;
};
