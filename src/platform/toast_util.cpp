#include "platform/toast_util.h"

#include "platform/shown_text.h"

#include <QDebug>

namespace
{
ToastUtil::Sink* s_sink = nullptr;
bool s_initialized = false;

// A message may carry a service's reason text, which can be of any length.
QString bounded(const QString& message)
{
    return shownText(message, ToastUtil::kMaxMessageLength);
}
}

void ToastUtil::setSink(Sink* sink)
{
    s_sink = sink;
    s_initialized = false;
}

ToastUtil::Sink* ToastUtil::sink()
{
    return s_sink;
}

void ToastUtil::init()
{
    if (s_initialized)
        return;
    if (!s_sink || !s_sink->hasContext())
        return;
    QString error;
    if (s_sink->bind(&error))
        s_initialized = true;
    else
        qDebug().noquote() << "ToastUtil 初始化失败: " + error;
}

bool ToastUtil::isInitialized()
{
    return s_initialized;
}

void ToastUtil::show(Kind kind, const QString& text)
{
    const QString message = bounded(text);
    if (!s_sink) {
        qDebug().noquote() << "Toast:" << message;
        return;
    }
    if (s_sink->hasContext() && !s_initialized)
        init();
    if (s_initialized)
        s_sink->showToast(kind, message);
    else
        s_sink->showSnackbar(kind, message);
}

void ToastUtil::showSnackbar(Kind kind, const QString& text)
{
    const QString message = bounded(text);
    if (!s_sink) {
        qDebug().noquote() << "Snackbar:" << message;
        return;
    }
    s_sink->showSnackbar(kind, message);
}

void ToastUtil::showTitledSnackbar(Kind kind, const QString& fullTitle, const QString& text)
{
    const QString title = bounded(fullTitle);
    const QString message = bounded(text);
    if (!s_sink) {
        qDebug().noquote() << "Snackbar:" << title << message;
        return;
    }
    s_sink->showTitledSnackbar(kind, title, message);
}

void ToastUtil::showSuccess(const QString& message)
{
    show(Kind::Success, message);
}
void ToastUtil::showError(const QString& message)
{
    show(Kind::Error, message);
}
void ToastUtil::showWarning(const QString& message)
{
    show(Kind::Warning, message);
}
void ToastUtil::showInfo(const QString& message)
{
    show(Kind::Info, message);
}

QCoro::Task<void> ToastUtil::cancelAllToasts()
{
    if (s_sink) {
        if (s_initialized)
            s_sink->cancelToasts();
        s_sink->closeSnackbars();
    }
    co_return;
}

void ToastUtil::resetForTesting()
{
    s_initialized = false;
}
