/*
 * Settles which page set the process uses and answers later checks from one flag. decidePageSet()
 * hands the arguments and the environment variable to mobileRequested(), which weighs them without
 * touching the flag; until then isMobile() is false.
 */
#include "platform/platform_utils.h"

#include <QDebug>

namespace
{
bool s_mobile = false;

const QString kMobile = QStringLiteral("mobile");
const QString kDesktop = QStringLiteral("desktop");

// The value given to the option, or null when the option is absent.
QString optionValue(const QStringList& arguments)
{
    const QString flag = QStringLiteral("--page-set");
    QString value;
    // The loop runs on after a match, so the last occurrence wins: "--page-set mobile
    // --page-set=desktop" gives "desktop".
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == flag)
            value = i + 1 < arguments.size() ? arguments.at(i + 1) : QStringLiteral("");
        else if (a.startsWith(flag + QLatin1Char('=')))
            value = a.mid(flag.size() + 1);
    }
    return value;
}
}

bool PlatformUtils::isMobile()
{
    return s_mobile;
}
bool PlatformUtils::isHarmonyOSPC()
{
    return false;
}
void PlatformUtils::setMobileForTesting(bool mobile)
{
    s_mobile = mobile;
}

bool PlatformUtils::mobileRequested(const QStringList& arguments, const QString& environment, QString* note)
{
    if (note)
        note->clear();
    const QString option = optionValue(arguments);
    // Tests for null rather than empty: an option that is present with an empty value still hides
    // the environment and leads to the desktop set.
    const QString asked = option.isNull() ? environment : option;
    if (asked.isEmpty() || asked == kDesktop)
        return false;
    if (asked == kMobile)
        return true;
    if (note)
        *note = QStringLiteral("unknown page set \"%1\": the desktop set is used").arg(asked);
    return false;
}

void PlatformUtils::decidePageSet(const QStringList& arguments)
{
    QString note;
    s_mobile = mobileRequested(arguments, qEnvironmentVariable("CORVANE_PAGE_SET"), &note);
    if (!note.isEmpty())
        qWarning().noquote() << note;
}
