#pragma once

#include <QString>

#include <optional>
#include <utility>

// What kind of failure a Result carries, so that a caller can tell a service
// that did not answer in time from one that refused, from an answer that
// could not be read.
enum class FailureKind {
    Other, // a failure of this program's own (a file, a local check)
    TimedOut, // no answer within the time allowed
    Refused, // an answer that says no: an HTTP status outside 2xx, or an answer code
    Unreadable, // an answer that arrived but is not what the call reads
    Network, // the request did not get through (no connection, cancelled)
};

// Errors as values: either a value or an error text (and an optional code
// and the kind of the failure).
template <class T> class Result
{
public:
    static Result success(T value)
    {
        Result r;
        r.m_value = std::move(value);
        return r;
    }
    static Result failure(QString error, int code = -1, FailureKind kind = FailureKind::Other)
    {
        Result r;
        r.m_error = std::move(error);
        r.m_code = code;
        r.m_kind = kind;
        return r;
    }
    // The same failure for a value of another type.
    template <class U> static Result failureOf(const Result<U>& other)
    {
        return failure(other.error(), other.code(), other.kind());
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    const QString& error() const { return m_error; }
    int code() const { return m_code; }
    FailureKind kind() const { return m_kind; }

private:
    std::optional<T> m_value;
    QString m_error;
    int m_code = 0;
    FailureKind m_kind = FailureKind::Other;
};

template <> class Result<void>
{
public:
    static Result success()
    {
        Result r;
        r.m_ok = true;
        return r;
    }
    static Result failure(QString error, int code = -1, FailureKind kind = FailureKind::Other)
    {
        Result r;
        r.m_error = std::move(error);
        r.m_code = code;
        r.m_kind = kind;
        return r;
    }
    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }
    int code() const { return m_code; }
    FailureKind kind() const { return m_kind; }

private:
    bool m_ok = false;
    QString m_error;
    int m_code = 0;
    FailureKind m_kind = FailureKind::Other;
};
