#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The result of checking a pasted or copied share text.
struct ShareTextCheck {
    bool ok = false;
    QString deviceId; // trimmed first part
    QString shareCode; // trimmed second part (begins with "TARN-")
    QString text; // the whole trimmed text, as sent to the service
};

// The longest text taken for a share text. A real one is a device id (at most
// 20 characters), "TARN-" and a token of at most 100, the phrase and two
// commas: under 160 characters. A longer text is no share text; it is refused
// before it is trimmed or split, so a clipboard of megabytes costs nothing.
inline constexpr qsizetype kMaxShareTextLength = 1024;

// Whether a text is a device-share text, after trimming it: it is at most
// kMaxShareTextLength characters long, holds "TARN-" and the share phrase,
// its second comma-separated part begins with "TARN-", and its first part
// (the device id) is not empty. A refused text leaves the result empty.
ShareTextCheck checkShareText(const QString& text);

// The answer of a share acceptance: its integer code (none when the answer
// holds no integer code) and the first text of "message" and "msg".
struct ShareAcceptAnswer {
    std::optional<long long> code;
    std::optional<QString> reason;
};
ShareAcceptAnswer readShareAcceptAnswer(const nlohmann::json& body);
