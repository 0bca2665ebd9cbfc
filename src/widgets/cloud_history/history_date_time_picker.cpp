/*
 * Turns an interface language setting into a picker language and locale, and builds two modal
 * dialogs: a date-and-time picker and a help text on query intervals. The picker holds no date of
 * its own beyond the preset day: its day wheel counts an offset from that day, and value() adds
 * the offset back and joins it with the hour and minute wheels. A confirm reads value(), closes
 * the dialog and then hands the result to the callback, while a cancel closes it without calling
 * back. Both dialogs pick their colours from the theme once, in the constructor.
 */
#include "widgets/cloud_history/history_date_time_picker.h"

#include "controllers/language_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/dialog_host.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

HistoryPickerLanguage historyPickerLanguage(const QString& setting, const QLocale& deviceLocale)
{
    if (setting == QLatin1String("zh_TW"))
        return HistoryPickerLanguage::TraditionalChinese;
    if (setting == QLatin1String("en_US"))
        return HistoryPickerLanguage::English;
    // An explicit setting wins over the device. "zh_CN" has no test of its own and ends here
    // together with unknown or empty settings, so the locale below is consulted for "system"
    // alone.
    if (setting != QLatin1String("system"))
        return HistoryPickerLanguage::SimplifiedChinese;
    if (deviceLocale.language() == QLocale::English)
        return HistoryPickerLanguage::English;
    // The territory decides, not the script: Chinese of Hong Kong gives traditional, Chinese of
    // Singapore falls through to simplified.
    if (deviceLocale.language() == QLocale::Chinese
        && (deviceLocale.territory() == QLocale::Taiwan || deviceLocale.territory() == QLocale::HongKong))
        return HistoryPickerLanguage::TraditionalChinese;
    return HistoryPickerLanguage::SimplifiedChinese;
}

HistoryPickerLanguage currentHistoryPickerLanguage(const LanguageController* language)
{
    return historyPickerLanguage(
        language ? language->language() : QStringLiteral("system"), LanguageController::deviceLocale());
}

QLocale historyPickerLocale(HistoryPickerLanguage language)
{
    switch (language) {
    case HistoryPickerLanguage::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case HistoryPickerLanguage::TraditionalChinese:
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    // Leaves the switch for the return after it, which also gives a result for a value outside the
    // enumerators. With no default label, a compiler can warn when a new language is not handled
    // here.
    case HistoryPickerLanguage::SimplifiedChinese:
        break;
    }
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

namespace
{

constexpr int kDayWheelReach = 1000000;

// A wheel whose numbers are days counted from the preset day.
class HistoryDayWheel : public QSpinBox
{
public:
    HistoryDayWheel(QDate origin, HistoryPickerLanguage language, QWidget* parent)
        : QSpinBox(parent)
        , m_origin(origin)
        , m_language(language)
    {
        // As good as unbounded: some 2,700 years either way.
        setRange(-kDayWheelReach, kDayWheelReach);
        setValue(0);
    }

protected:
    // The spin box calls this whenever it redraws its number, so the wheel steps through plain
    // integers and shows dates. With an origin of 2024-02-28, value 2 reads as 1 March 2024, since
    // addDays counts the leap day.
    QString textFromValue(int value) const override
    {
        return HistoryDateTimePicker::dayText(m_origin.addDays(value), m_language);
    }
    // The date text is never parsed back into a number: whatever stands in the field, the offset
    // stays as it is, and only stepping or setValue moves the day.
    int valueFromText(const QString&) const override { return value(); }
    // The stock validator takes only an integer within the range and would refuse a text such as
    // "2024年3月1日 周五".
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

private:
    QDate m_origin;
    HistoryPickerLanguage m_language;
};

// A wheel of two-digit numbers from 0 to max that runs round.
class HistoryNumberWheel : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        // Pads to two places with zeros in base 10, so 7 shows as "07".
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

QSpinBox* historyNumberWheel(int max, int value, QWidget* parent)
{
    auto* w = new HistoryNumberWheel(parent);
    // The range comes before the value so that setValue clamps to it: the hour of an invalid time,
    // -1, becomes 0.
    w->setRange(0, max);
    // Wrapping stays within one wheel and carries nothing over: a minute up from 23:59 gives 23:00
    // of the same day.
    w->setWrapping(true);
    w->setValue(value);
    w->setAlignment(Qt::AlignCenter);
    return w;
}

}

QString HistoryDateTimePicker::dayText(const QDate& date, HistoryPickerLanguage language)
{
    static const char* const simplified[] = { "周一", "周二", "周三", "周四", "周五", "周六", "周日" };
    static const char* const traditional[] = { "週一", "週二", "週三", "週四", "週五", "週六", "週日" };
    // Qt numbers weekdays from Monday 1 to Sunday 7, and both tables start at Monday. Friday
    // 2024-03-01 has number 5, so index 4 gives "周五" or "週五".
    const int weekday = date.dayOfWeek() - 1;
    switch (language) {
    case HistoryPickerLanguage::English:
        // The fixed English locale keeps the day and month names English on any device, as in
        // "Fri, Mar 1, 2024".
        return QLocale(QLocale::English).toString(date, QStringLiteral("ddd, MMM d, yyyy"));
    case HistoryPickerLanguage::TraditionalChinese:
        return date.toString(QStringLiteral("yyyy年M月d日 ")) + QString::fromUtf8(traditional[weekday]);
    case HistoryPickerLanguage::SimplifiedChinese:
        break;
    }
    return date.toString(QStringLiteral("yyyy年M月d日 ")) + QString::fromUtf8(simplified[weekday]);
}

HistoryDateTimePicker::HistoryDateTimePicker(const QDateTime& preset, HistoryPickerLanguage language,
    std::function<void(const QDateTime&)> onConfirm, QWidget* parent)
    : QDialog(parent)
    , m_presetDay(preset.date())
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("historyDateTimePicker"));
    setModal(true);
    const AppThemeExtension& ext = AppThemeExtension::current();
    const bool dark = AppTheme::currentIsDark();
    // The selector repeats the object name set above, which keeps the background off the child
    // widgets; the two must change together. The header frame below works the same way.
    setStyleSheet(QStringLiteral("#historyDateTimePicker { background: %1; }")
                      .arg(dark ? cssColor(ext.cardBackgroundColor) : QStringLiteral("white")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("pickerHeader"));
    header->setStyleSheet(QStringLiteral("#pickerHeader { background: %1; }")
                              .arg(dark ? cssColor(ext.headerBackgroundColor) : QStringLiteral("#F5F5F5")));
    auto* headerRow = new QHBoxLayout(header);
    const bool english = language == HistoryPickerLanguage::English;
    // The picker's own captions; both Chinese scripts write them alike.
    auto* cancel = new QPushButton(english ? QStringLiteral("Cancel") : QString::fromUtf8("取消"), header);
    auto* done = new QPushButton(english ? QStringLiteral("Done") : QString::fromUtf8("完成"), header);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    done->setObjectName(QStringLiteral("pickerDone"));
    cancel->setFlat(true);
    done->setFlat(true);
    cancel->setStyleSheet(
        QStringLiteral("font-size: 16px; color: %1; border: none;")
            .arg(dark ? HistoryStyle::alpha(ext.textColor, 0.7) : QStringLiteral("rgba(0,0,0,0.54)")));
    done->setStyleSheet(QStringLiteral("font-size: 16px; color: %1; border: none;")
                            .arg(dark ? cssColor(ext.accentColor) : QStringLiteral("#2196F3")));
    headerRow->addWidget(cancel);
    headerRow->addStretch(1);
    headerRow->addWidget(done);
    column->addWidget(header);

    auto* wheels = new QHBoxLayout();
    wheels->setContentsMargins(16, 8, 16, 0);
    // The wheel's origin must be the same day that value() adds to, or the text shown and the date
    // returned would differ.
    m_day = new HistoryDayWheel(m_presetDay, language, this);
    m_day->setObjectName(QStringLiteral("pickerDay"));
    m_day->setMinimumWidth(200);
    m_hour = historyNumberWheel(23, preset.time().hour(), this);
    m_hour->setObjectName(QStringLiteral("pickerHour"));
    m_minute = historyNumberWheel(59, preset.time().minute(), this);
    m_minute->setObjectName(QStringLiteral("pickerMinute"));
    const QString items = QStringLiteral("font-size: 18px; color: %1;")
                              .arg(dark ? cssColor(ext.textColor) : QStringLiteral("rgb(0,0,70)"));
    // The wheels share the width by their stretch; a long day text in
    // Chinese must not widen the picker past a phone's screen.
    m_hour->setMinimumWidth(60);
    m_minute->setMinimumWidth(60);
    for (QSpinBox* w : { m_day, m_hour, m_minute }) {
        // Ignored drops the width hint of the text, so the stretches 3:1:1 share out the row. The
        // layout could then shrink a wheel to nothing, and the explicit minimum widths of 200, 60
        // and 60 are what prevents it.
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
        w->setStyleSheet(items);
        w->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        w->setMinimumHeight(40);
    }
    wheels->addWidget(m_day, 3);
    wheels->addWidget(m_hour, 1);
    wheels->addWidget(m_minute, 1);
    column->addLayout(wheels);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &HistoryDateTimePicker::confirm);
}

QDateTime HistoryDateTimePicker::value() const
{
    // No time zone is passed, so the result is in local time. A preset of 2024-12-31 14:37:52 with
    // the day wheel at 1 gives 2025-01-01 14:37:00.
    return QDateTime(m_presetDay.addDays(m_day->value()), QTime(m_hour->value(), m_minute->value()));
}

void HistoryDateTimePicker::confirm()
{
    // Read before accept(), so that nothing reacting to the closing can alter the result. The
    // callback runs last, with the dialog already hidden, and an empty one is skipped because
    // calling it would throw.
    const QDateTime picked = value();
    accept();
    if (m_onConfirm)
        m_onConfirm(picked);
}

HistoryIntervalHelpDialog::HistoryIntervalHelpDialog(QWidget* parent, HistoryDialogForm form)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("historyIntervalHelpDialog"));
    setModal(true);
    const AppThemeExtension& ext = AppThemeExtension::current();
    const bool dark = AppTheme::currentIsDark();
    const bool phone = form == HistoryDialogForm::Phone;
    // The fraction is cut off: a screen 393 wide gives 353. The labels then wrap to this width,
    // while on the desktop the fixed widths of 420 below set the dialog's width.
    if (phone)
        setFixedWidth(int(ScreenUtil::screenSize().width() * 0.9));
    // Round corners: 12 on the desktop, 16 on the phone.
    DialogHost::setCornerRadius(this, phone ? 16 : 12);
    auto* column = new QVBoxLayout(this);
    if (phone)
        column->setContentsMargins(
            ScreenUtil::wPx(20), ScreenUtil::hPx(20), ScreenUtil::wPx(20), ScreenUtil::hPx(16));
    else
        column->setContentsMargins(24, 20, 24, 16);
    column->addWidget(HistoryStyle::label(tr_("query_interval_dialog_title"), 16, this, true));
    auto* sentence = HistoryStyle::label(tr_("query_interval_dialog_content"), 13, this);
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignCenter);
    if (!phone)
        sentence->setFixedWidth(420);
    column->addWidget(sentence);
    column->addSpacing(12);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("intervalRules"));
    if (!phone)
        box->setFixedWidth(420);
    box->setStyleSheet(
        QStringLiteral("#intervalRules { background: %1; border-radius: 8px; }")
            .arg(dark ? QStringLiteral("rgba(255,255,255,0.06)") : QStringLiteral("rgba(0,0,0,0.04)")));
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(12, 10, 12, 10);
    // The text keys are put together from the counter, interval_rule_line1 to interval_rule_line5,
    // so a further rule needs both a new key and a higher bound.
    for (int i = 1; i <= 5; ++i) {
        auto* row = new QHBoxLayout();
        auto* dot = new QFrame(box);
        dot->setFixedSize(4, 4);
        // A radius of half the side turns the 4 px square into a round bullet.
        dot->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 2px;").arg(cssColor(ext.accentColor)));
        row->addWidget(dot, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        auto* text
            = HistoryStyle::label(tr_(QStringLiteral("interval_rule_line%1").arg(i)), phone ? 12 : 13, box);
        // Only the phone breaks a rule over several lines; on the desktop each rule stays on a
        // single line.
        text->setWordWrap(phone);
        text->setObjectName(QStringLiteral("intervalRule"));
        row->addWidget(text, 1);
        lines->addLayout(row);
    }
    column->addWidget(box);
    auto* confirm = new QPushButton(tr_("confirm"), this);
    confirm->setFlat(true);
    confirm->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; border: none;").arg(cssColor(ext.accentColor)));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(confirm, 0, Qt::AlignRight);
}
