#pragma once

#include "models/conversion_rules.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class StorageService;

// The working copy of one multimeter's conversion rule while its page is open:
// read from the preference store when made, changed by the page's choices and
// typing, written back only by save(). Both page sets show this one model.
class ConversionRulesModel : public QObject
{
    Q_OBJECT
public:
    // Reads the stored record of the device (none, or one that is not an
    // object: the defaults). Without a store nothing is read and a save fails.
    ConversionRulesModel(StorageService* storage, QString deviceId, QObject* parent = nullptr);

    const ConversionRules& workingCopy() const { return m_rules; }
    int selected() const { return m_rules.conversionCheck; }
    // The selected linear range's entry; none while a sensor, no conversion or
    // an index outside 0-11 is chosen.
    const ConversionLinearEntry* selectedEntry() const;

    // Chooses option 0-11; choosing the selected one changes nothing.
    void select(int index);
    // What the user typed into the selected range's fields, stored at once;
    // ignored while no linear range is selected.
    void setData1Text(const QString& text);
    void setData2Text(const QString& text);
    void setUnit(const QString& text);

    // The number rule of the Data fields: the text without surrounding blanks
    // read as a decimal number; empty, not a number or not finite gives 0.
    static double typedNumber(const QString& text);
    // A stored number as a field shows it: the shortest text that reads back
    // as the same value, with at least one digit after the point (0 → "0.0").
    static QString fieldText(double value);

    // Writes the record of the working copy under "conversion_rules_<id>";
    // true once the store has it. A save while one runs does nothing and
    // answers false.
    QCoro::Task<bool> save();
    bool isSaving() const { return m_saving; }

signals:
    // Another option was chosen: the page shows its rows and fields again.
    void selectionChanged();

private:
    ConversionLinearEntry* editedEntry();

    StorageService* m_storage;
    QString m_deviceId;
    ConversionRules m_rules;
    bool m_saving = false;
};
