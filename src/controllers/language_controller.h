#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class StorageService;

// The interface language: "system", "zh_CN", "zh_TW" or "en_US".
class LanguageController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
public:
    LanguageController(StorageService& storage, QString initial = QStringLiteral("system"));

    void onInit() { _loadLanguage(); }
    void onClose() { }

    QString language() const { return m_language; }
    QCoro::Task<void> setLanguage(QString language);

    // The locale a language text stands for ("system": the device locale).
    static QLocale localeFor(const QString& language);
    // The device's current locale (tests replace it).
    static QLocale deviceLocale();
    static void setDeviceLocaleForTesting(const QLocale* locale);

    void _loadLanguage();
    void _applyLanguage(const QString& language);
    void _applyLocale(const QLocale& locale);

signals:
    void languageChanged(const QString& language);
    // Every visible text must be looked up again.
    void localeApplied(const QLocale& locale);

private:
    StorageService& m_storage;
    QString m_language;
};
