#pragma once

// The click-captcha pictures the stand-in sends (captcha/*.png, compiled in).
//
// The master picture is 300 x 220 with five scattered characters; the thumb,
// 120 x 40, names the three to click in order: 云, 测, 量. kCaptchaTargets
// holds their centres in master-picture pixels, for a caller that wants to
// click them where a user would.

#include <array>
#include <string>
#include <string_view>

namespace fake
{

struct CaptchaPoint {
    int x;
    int y;
};

inline constexpr int kCaptchaWidth = 300;
inline constexpr int kCaptchaHeight = 220;
inline constexpr std::array<CaptchaPoint, 3> kCaptchaTargets { { { 64, 70 }, { 238, 150 }, { 150, 118 } } };

// The raw PNG files.
std::string_view captchaMasterPng();
std::string_view captchaThumbPng();

// The same as "data:image/png;base64,..." texts, as the captcha endpoint sends them.
const std::string& captchaMasterDataUrl();
const std::string& captchaThumbDataUrl();

}
