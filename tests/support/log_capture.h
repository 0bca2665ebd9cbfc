#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Records the debug-console lines written while it lives (and still prints them).
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    int count(const QString& line) const { return int(lines().count(line)); }
    bool contains(const QString& line) const { return lines().contains(line); }
    bool containsPart(const QString& part) const
    {
        for (const QString& l : lines())
            if (l.contains(part))
                return true;
        return false;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (LogCapture* c = s_current) {
            QMutexLocker lock(&c->m_mutex);
            c->m_lines.push_back(msg);
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, ctx, msg);
    }

    static inline LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
