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

// Whether a text is a device-share text, after trimming it: it holds "TARN-"
// and the share phrase, its second comma-separated part begins with "TARN-",
// and its first part (the device id) is not empty.
ShareTextCheck checkShareText(const QString& text);

// The answer of a share acceptance: its integer code (none when the answer
// holds no integer code) and the first text of "message" and "msg".
struct ShareAcceptAnswer {
    std::optional<long long> code;
    std::optional<QString> reason;
};
ShareAcceptAnswer readShareAcceptAnswer(const nlohmann::json& body);
