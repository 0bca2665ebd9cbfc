#pragma once

#include <QByteArray>

// What the web page helper (corvane_qr_view) and the application say to each
// other. The application starts the helper with the page's address, the name
// of a local socket only it listens on and, in the helper's environment, a
// random token; the helper hands back one line, "shown <token>", once the page
// is up, and ends when the application closes the socket.
namespace PageViewChannel
{

inline constexpr char kTokenVariable[] = "CORVANE_PAGE_VIEW_TOKEN";
inline constexpr int kTokenBytes = 32; // sent as 64 hex digits
// Longer than any line the helper may send: more is refused unread.
inline constexpr int kMaxLine = 128;

inline QByteArray shownLine(const QByteArray& token)
{
    return QByteArrayLiteral("shown ") + token + '\n';
}

inline bool isWellFormedToken(const QByteArray& token)
{
    if (token.size() != 2 * kTokenBytes)
        return false;
    for (char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// data is exactly the shown line of token; compared without an early exit,
// so that the time taken says nothing about how much of a guess was right.
inline bool isShownLine(const QByteArray& data, const QByteArray& token)
{
    const QByteArray expected = shownLine(token);
    if (data.size() != expected.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < data.size(); ++i)
        diff |= static_cast<unsigned char>(data[i] ^ expected[i]);
    return diff == 0;
}

}
