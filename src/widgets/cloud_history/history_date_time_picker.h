#pragma once

#include "widgets/cloud_history/history_style.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>

#include <functional>

class LanguageController;
class QSpinBox;

// The language of a history page's date-and-time picker.
enum class HistoryPickerLanguage { SimplifiedChinese, TraditionalChinese, English };

// From the interface language setting ("system", "zh_CN", "zh_TW", "en_US")
// and, for "system" only, the device locale: Chinese of Taiwan or Hong Kong
// gives traditional Chinese, English gives English, any other language (or
// setting) simplified Chinese.
HistoryPickerLanguage historyPickerLanguage(const QString& setting, const QLocale& deviceLocale);
// The same from the language controller the page was handed, read at each
// opening; without one, as the "system" setting.
HistoryPickerLanguage currentHistoryPickerLanguage(const LanguageController* language);
// The locale whose texts a picker of that language shows.
QLocale historyPickerLocale(HistoryPickerLanguage language);

// A modal picker of a day, an hour and a minute, preset to a date-time. The
// day wheel has no bounds; a confirmed value has seconds and milliseconds 0.
// Nothing changes before confirm: onConfirm runs only then.
class HistoryDateTimePicker : public QDialog
{
    Q_OBJECT
public:
    HistoryDateTimePicker(const QDateTime& preset, HistoryPickerLanguage language,
        std::function<void(const QDateTime&)> onConfirm, QWidget* parent = nullptr);

    // The value the wheels show now.
    QDateTime value() const;
    QSpinBox* dayWheel() const { return m_day; }
    QSpinBox* hourWheel() const { return m_hour; }
    QSpinBox* minuteWheel() const { return m_minute; }
    // The day wheel's text of a date in the picker's language.
    static QString dayText(const QDate& date, HistoryPickerLanguage language);
    void confirm();

private:
    QDate m_presetDay;
    QSpinBox* m_day;
    QSpinBox* m_hour;
    QSpinBox* m_minute;
    std::function<void(const QDateTime&)> m_onConfirm;
};

// The fixed help text on how a range's span chooses the query interval: the
// desktop's rules in a box 420 px wide, the phone's across a dialog nine
// tenths of the screen wide.
class HistoryIntervalHelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HistoryIntervalHelpDialog(
        QWidget* parent = nullptr, HistoryDialogForm form = HistoryDialogForm::Desktop);
};
