#pragma once

#include "platform/toast_util.h"

#include <QList>
#include <QPair>
#include <QString>

namespace testsupport
{

// Installs itself as the toast sink for its lifetime and records every toast
// and snackbar with its kind.
class ToastRecorder : public ToastUtil::Sink
{
public:
    ToastRecorder()
    {
        ToastUtil::setSink(this);
        ToastUtil::init();
    }
    ~ToastRecorder() override
    {
        ToastUtil::setSink(nullptr);
        ToastUtil::resetForTesting();
    }

    bool hasContext() const override { return true; }
    bool bind(QString*) override { return true; }
    void showToast(ToastUtil::Kind kind, const QString& message) override
    {
        toasts.append({ kind, message });
    }
    void showSnackbar(ToastUtil::Kind kind, const QString& message) override
    {
        snackbars.append({ kind, message });
    }
    // Each dismissal notes how many toasts had been shown before it.
    void cancelToasts() override { cancelledAt.append(int(toasts.size())); }
    void closeSnackbars() override { }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& t : toasts)
            out << t.second;
        return out;
    }

    QList<QPair<ToastUtil::Kind, QString>> toasts;
    QList<QPair<ToastUtil::Kind, QString>> snackbars;
    QList<int> cancelledAt;
};

}
