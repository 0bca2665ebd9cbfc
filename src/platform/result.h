#pragma once

#include <QString>

#include <optional>
#include <utility>

// Errors as values: either a value or an error text (and an optional code).
template <class T> class Result
{
public:
    static Result success(T value)
    {
        Result r;
        r.m_value = std::move(value);
        return r;
    }
    static Result failure(QString error, int code = -1)
    {
        Result r;
        r.m_error = std::move(error);
        r.m_code = code;
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    const QString& error() const { return m_error; }
    int code() const { return m_code; }

private:
    std::optional<T> m_value;
    QString m_error;
    int m_code = 0;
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
    static Result failure(QString error, int code = -1)
    {
        Result r;
        r.m_error = std::move(error);
        r.m_code = code;
        return r;
    }
    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }
    int code() const { return m_code; }

private:
    bool m_ok = false;
    QString m_error;
    int m_code = 0;
};
