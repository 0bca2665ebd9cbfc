#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CloudHistoryController;
class DeviceModel;
class QTimer;

// What a deletion works on: the device whose stored data goes and the action
// that starts the deletion. Every page that deletes stored data fills these.
struct HistoryDeleteTarget {
    QString deviceId;
    std::function<void()> remove;
};

// The texts of a confirmation; countdown holds "@count" where the seconds go
// (a text without it stays as it is).
struct HistoryDeleteTexts {
    QString title;
    QString deviceIdLabel;
    QString question;
    QString countdown;
    QString ready;
    QString wait;
    QString cancel;
    QString confirm;
    // The wait is a warning rather than a note (the phone's record pages).
    bool waitWarns = false;
    // An alert of its own (the phone's record pages): the device id as its
    // title, the question and both countdown texts in red, a raised confirm.
    bool alert = false;
    // The serial record page's desktop form: 16 between its lines, the id
    // at 16, the countdown at 14 and 24 over the buttons, 16 apart.
    bool spaced = false;

    // The cloud-history pages' texts, from the translation table.
    static HistoryDeleteTexts history();
};

// The confirmation before a device's stored data is deleted, without its
// dialog: confirming works only after a countdown of 5 seconds (a press before
// that says to wait), then starts the deletion and reports accepted(). Each
// opening has one countdown, started with the model; stop() ends it on every
// way out, and the model's end stops it too.
//
//   after    remaining   ready   text
//   opening  5           no      "... 5 ..." (countdown_can_delete)
//   4 ticks  1           no      "... 1 ..."
//   5 ticks  0           yes     can_delete_now (never "0"); the countdown stops
class HistoryDeleteModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY countdownChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
public:
    static constexpr int kSeconds = 5;
    static constexpr int kTickMs = 1000;

    // tickMs: the length of one countdown second; tests shorten it.
    HistoryDeleteModel(HistoryDeleteTarget target, HistoryDeleteTexts texts, QObject* parent = nullptr,
        int tickMs = kTickMs);
    // A cloud-history page's deletion, with its texts.
    explicit HistoryDeleteModel(
        CloudHistoryController& controller, QObject* parent = nullptr, int tickMs = kTickMs);
    ~HistoryDeleteModel() override;

    // Whether the user may delete the device's history: a shared device needs
    // the control right, else the refusal toast shows and no model is opened.
    static bool mayDelete(const DeviceModel& device);
    static bool mayDelete(const DeviceModel& device, const QString& refusal);

    const QString& deviceId() const { return m_target.deviceId; }
    const HistoryDeleteTexts& texts() const { return m_texts; }
    int remainingSeconds() const { return m_remaining; }
    bool isReady() const { return m_ready; }
    QString countdownText() const;
    QTimer* countdownTimer() const { return m_timer; }

    // One second of the countdown (the timer's tick).
    void tick();
    // Before the countdown ends: the wait toast, false. After: accepted(),
    // then the deletion starts; true.
    bool confirm();
    void stop();

signals:
    void countdownChanged();
    void accepted();

private:
    HistoryDeleteTarget m_target;
    HistoryDeleteTexts m_texts;
    int m_remaining = kSeconds;
    bool m_ready = false;
    QTimer* m_timer;
};
