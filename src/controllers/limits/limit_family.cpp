#include "controllers/limits/limit_family.h"

#include "models/exceed_limit.h"
#include "utils/families/family_catalogue.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

qint64 LimitFamily::factor(qint64 exceedFun) const
{
    return catalogue ? qint64(catalogue->factor(exceedFun)) : qint64(1);
}

int LimitFamily::rowFor(const QList<ChannelConfig>& rows, const ExceedLimitChannel& stored) const
{
    if (!catalogue)
        return -1;
    const ChannelMatch match = catalogue->limitPageMatch;
    if (match == ChannelMatch::ExceedFunction && !admittedCodes.isEmpty()
        && !admittedCodes.contains(stored.exceedFun))
        return -1;
    const QString storedKey = match == ChannelMatch::NormalisedName
        ? catalogue->normalizeChannelName(stored.channelName)
        : QString();
    for (int i = 0; i < rows.size(); ++i) {
        switch (match) {
        case ChannelMatch::ExceedFunction:
            if (rows[i].exceedFun == stored.exceedFun)
                return i;
            break;
        case ChannelMatch::ExactName:
            if (rows[i].channelName == stored.channelName)
                return i;
            break;
        case ChannelMatch::NormalisedName:
            if (catalogue->normalizeChannelName(rows[i].channelName) == storedKey)
                return i;
            break;
        }
    }
    return -1;
}

QString LimitFamily::channelLabel(const QString& storedName) const
{
    // A row's stored name is its catalogue channel's name.
    const LimitChannel* channel = catalogue ? catalogue->channelByExactName(storedName) : nullptr;
    return channel ? catalogue->channelLabelText(*channel, storedName) : storedName;
}

LimitFamily LimitFamily::fromCatalogue(const QString& id, const QString& modelCode)
{
    LimitFamily d;
    d.id = id;
    d.catalogue = &FamilyCatalogue::forModel(modelCode);
    for (const LimitChannel& c : d.catalogue->limitChannels)
        d.rows.append({ c.name, c.exceedFun, c.labelKey, c.unit });
    return d;
}

const LimitFamily& LimitFamily::dcCollect()
{
    static const LimitFamily f = fromCatalogue(QStringLiteral("dc_collect"), QStringLiteral("D4"));
    return f;
}

const LimitFamily& LimitFamily::singleVoltage()
{
    static const LimitFamily f = fromCatalogue(QStringLiteral("single_voltage"), QStringLiteral("D3"));
    return f;
}

const LimitFamily& LimitFamily::transmitter()
{
    static const LimitFamily f = fromCatalogue(QStringLiteral("transmitter"), QStringLiteral("D9"));
    return f;
}

QString limitValueText(double value)
{
    if (value == 0)
        return QString();
    if (!std::isfinite(value))
        return QString::number(value);
    const double a = std::fabs(value);
    if (a < 1e-6 || a >= 1e21) {
        // Qt pads the exponent to two digits ("1e-09"); the field shows "1e-9".
        QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
        static const QRegularExpression padded(QStringLiteral("e([+-])0+(\\d)"));
        s.replace(padded, QStringLiteral("e\\1\\2"));
        if (!s.contains(QLatin1Char('e')))
            return s;
        if (!s.contains(QLatin1String("e-")) && !s.contains(QLatin1String("e+")))
            s.replace(QLatin1Char('e'), QLatin1String("e+"));
        return s;
    }
    QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}
