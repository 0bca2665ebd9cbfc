#include "captcha_images.h"

#include <openssl/evp.h>

#include <vector>

namespace fake
{

namespace
{
std::string dataUrl(std::string_view png)
{
    // EVP_EncodeBlock writes 4 characters per 3 bytes and a closing NUL.
    std::vector<unsigned char> out(4 * ((png.size() + 2) / 3) + 1);
    const int n
        = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(png.data()), int(png.size()));
    return "data:image/png;base64," + std::string(reinterpret_cast<const char*>(out.data()), size_t(n));
}
}

const std::string& captchaMasterDataUrl()
{
    static const std::string url = dataUrl(captchaMasterPng());
    return url;
}

const std::string& captchaThumbDataUrl()
{
    static const std::string url = dataUrl(captchaThumbPng());
    return url;
}

}
