#include "controllers/limits/limit_live_binding.h"

#include "controllers/limits/limit_controller.h"

#include <QRegularExpression>

#include <algorithm>

LimitFieldText filterLimitText(const QString& typed, int cursor)
{
    static const QRegularExpression refused(QStringLiteral("[^0-9.\\-]"));
    LimitFieldText out { typed, cursor };
    out.text.remove(refused);
    if (out.text != typed)
        out.cursor = std::max(0, cursor - int(typed.size() - out.text.size()));
    return out;
}

std::optional<double> readLiveLimit(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

LimitLiveBinding::LimitLiveBinding(LimitController& controller, Rows rows, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_rows(std::move(rows))
{
    // Only the rows' announcements: a text that does not read stays in its
    // field until the next of them ("-" on the way to "-5").
    connect(&m_controller, &LimitController::channelsChanged, this, &LimitLiveBinding::changed);
}

LimitFieldText LimitLiveBinding::typed(const QString& text, int cursor)
{
    const LimitFieldText kept = filterLimitText(text, cursor);
    m_controller.setLiveText(m_rows.textKey, kept.text);
    const std::optional<double> number
        = kept.text.isEmpty() ? std::optional<double>(0) : readLiveLimit(kept.text);
    if (number) {
        for (int row : rows())
            m_controller.setRowValue(row, m_rows.upper, *number);
        m_controller.announceRows();
    }
    return kept;
}

double LimitLiveBinding::value() const
{
    const QList<int> all = rows();
    if (all.isEmpty() || all.first() < 0 || all.first() >= m_controller.channels().size())
        return 0;
    const ChannelConfig& first = m_controller.channels()[all.first()];
    return m_rows.upper ? first.upperValue : first.lowerValue;
}

QString LimitLiveBinding::text() const
{
    return m_controller.liveTextFor(m_rows.textKey, value());
}

bool LimitLiveBinding::enabled(int place) const
{
    const QList<int> all = rows();
    if (place < 0 || place >= all.size())
        return false;
    const int row = all[place];
    if (row < 0 || row >= m_controller.channels().size())
        return false;
    const ChannelConfig& c = m_controller.channels()[row];
    return m_rows.upper ? c.upperEnabled : c.lowerEnabled;
}

void LimitLiveBinding::setEnabled(int place, bool on)
{
    const QList<int> all = rows();
    if (place >= 0 && place < all.size())
        m_controller.setRowEnabled(all[place], m_rows.upper, on);
}

bool LimitLiveBinding::anyEnabled() const
{
    const int count = int(rows().size());
    for (int i = 0; i < count; ++i)
        if (enabled(i))
            return true;
    return false;
}
