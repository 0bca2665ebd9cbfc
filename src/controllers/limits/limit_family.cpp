#include "controllers/limits/limit_family.h"

#include "models/exceed_limit.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

#include <QRegularExpression>

#include <cmath>

int LimitFamily::rowFor(const QList<ChannelConfig>& rows, const ExceedLimitChannel& stored) const
{
    if (match == LimitRowMatch::ByCode && !admittedCodes.isEmpty()
        && !admittedCodes.contains(stored.exceedFun))
        return -1;
    const DeviceFamily* family
        = catalogueModel.isEmpty() ? nullptr : &FamilyCatalogue::forModel(catalogueModel);
    const QString storedKey = family ? family->normalizeChannelName(stored.channelName) : QString();
    for (int i = 0; i < rows.size(); ++i) {
        switch (match) {
        case LimitRowMatch::ByCode:
            if (rows[i].exceedFun == stored.exceedFun)
                return i;
            break;
        case LimitRowMatch::ExactName:
            if (rows[i].channelName == stored.channelName)
                return i;
            break;
        case LimitRowMatch::NormalisedName:
            if (family && family->normalizeChannelName(rows[i].channelName) == storedKey)
                return i;
            break;
        }
    }
    return -1;
}

QString LimitFamily::channelLabel(const QString& storedName) const
{
    switch (labelRule) {
    case LimitLabelRule::TranslatedKey:
        return tr_(labelKey);
    case LimitLabelRule::TranslatedStoredName:
        return tr_(storedName);
    case LimitLabelRule::StoredName:
        break;
    }
    return storedName;
}

namespace
{
const QString kVoltageName = QStringLiteral("电压");
const QString kCurrentMaName = QStringLiteral("电流mA");
}

const LimitFamily& LimitFamily::dcCollect()
{
    static const LimitFamily f = [] {
        LimitFamily d;
        d.id = QStringLiteral("dc_collect");
        d.rows = { { kVoltageName, 1, QStringLiteral("voltage"), QStringLiteral("V") },
            { kCurrentMaName, 4, QStringLiteral("current_ma"), QStringLiteral("mA") },
            { QStringLiteral("电流A"), 5, QStringLiteral("current_a"), QStringLiteral("A") } };
        d.match = LimitRowMatch::ByCode;
        // Code 21 belongs to the transmitter only; no DC row carries it.
        d.factor = [](qint64 code) { return code == 21 ? qint64(1) : ExceedFunctionCode::factor(code); };
        return d;
    }();
    return f;
}

const LimitFamily& LimitFamily::singleVoltage()
{
    static const LimitFamily f = [] {
        LimitFamily d;
        d.id = QStringLiteral("single_voltage");
        d.rows = { { kVoltageName, 1, QStringLiteral("voltage"), QStringLiteral("V") } };
        d.match = LimitRowMatch::ExactName;
        // This page scales only the voltage code; any other code is shown raw.
        d.factor = [](qint64 code) { return code == 1 ? qint64(1000000) : qint64(1); };
        d.labelRule = LimitLabelRule::TranslatedKey;
        d.labelKey = QStringLiteral("voltage");
        return d;
    }();
    return f;
}

const LimitFamily& LimitFamily::transmitter()
{
    static const LimitFamily f = [] {
        LimitFamily d;
        d.id = QStringLiteral("transmitter");
        d.rows = { { kVoltageName, 1, QStringLiteral("voltage"), QStringLiteral("V") },
            { kCurrentMaName, 4, QStringLiteral("current_ma"), QStringLiteral("mA") },
            { QStringLiteral("转换值"), 21, QStringLiteral("converted_value"), QString() } };
        d.match = LimitRowMatch::ByCode;
        d.factor = [](qint64 code) { return ExceedFunctionCode::factor(code); };
        return d;
    }();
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
