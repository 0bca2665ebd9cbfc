// Account endpoints: password sign-in with captcha, SMS codes, registration,
// password reset, cancellation, WeChat and Huawei sign-in, profile, token refresh.
#include "captcha_images.h"
#include "fake_service.h"
#include "routes.h"

#include <algorithm>
#include <cctype>

namespace fake
{

namespace
{
// Accepts exactly the form md5Hex() produces: 32 characters, digits or lowercase a to f. The cast
// is needed because isdigit() is undefined for negative char values.
bool isDigest(const std::string& s)
{
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
    });
}

// Checks the shape only: [[10,20],[30,40]] passes, [[1.5,2]] does not. The empty list is refused
// first, because all_of() is true for it.
bool validDots(const nlohmann::ordered_json& dots)
{
    if (!dots.is_array() || dots.empty())
        return false;
    return std::all_of(dots.begin(), dots.end(), [](const auto& p) {
        return p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer();
    });
}

// Checks an SMS code against its safety id; consumes it when it matches.
bool takeSafety(FakeState& s, const std::string& id, const std::string& purpose, const std::string& code)
{
    // The purpose has to match too, so a code requested for "reset" cannot register an account. A
    // failed check leaves the entry stored, and the user can try again with the same id.
    auto it = s.safetyIds.find(id);
    if (it == s.safetyIds.end() || it->second.purpose != purpose || it->second.code != code)
        return false;
    s.safetyIds.erase(it);
    return true;
}

// Stores a code under a new safety id for takeSafety() to redeem. The caller passes idKey because
// the answers spell that member differently: "SafetyID" or "safetyId".
Reply smsRequest(Call& c, const std::string& purpose, const char* idKey)
{
    // Requests spell the phone field either way; the capitalised one wins when both are filled.
    const std::string phone
        = c.field("PhoneNumber").empty() ? c.field("phoneNumber") : c.field("PhoneNumber");
    // Digits only, so a number with a leading plus sign is refused.
    if (phone.empty() || !std::all_of(phone.begin(), phone.end(), ::isdigit))
        return Reply::error(5000, "手机号格式错误");
    const std::string id = c.state.nextId("sid-");
    c.state.safetyIds[id] = SafetyCode { phone, purpose, c.state.smsCode };
    return Reply::ok({ { idKey, id } });
}

// The list of string pairs becomes a JSON object, to which a caller can add members, as the WeChat
// verification does with the phone.
nlohmann::ordered_json tokenData(const TokenPair& t)
{
    return { { "tokenString", t.access }, { "tokenString2", t.refresh } };
}

// Removes shares in both directions and all tokens, so none of them still names a phone without an
// account. The phone must not be a reference to the account's own map key, which is gone after the
// first line and is still needed by the other two.
void dropAccount(FakeState& s, const std::string& phone)
{
    s.accounts.erase(phone);
    std::erase_if(s.shares, [&](const Share& x) { return x.owner == phone || x.receiver == phone; });
    std::erase_if(s.tokens, [&](const auto& t) { return t.second.phone == phone; });
}

// The password sign-in and its click captcha.
void addSignInRoutes(FakeService& service)
{
    service.route(
        "POST", "/user/login/v2",
        [](Call& c) {
            const auto& body = c.request.json;
            // A form body leaves no JSON object here and is refused before any captcha is touched.
            if (!body.is_object())
                return Reply::error(5000, "参数错误");
            const std::string captcha = c.field("captchaId");
            auto& caps = c.state.captchas;
            auto cap = std::find(caps.begin(), caps.end(), captcha);
            if (cap == caps.end() || !body.contains("dots") || !validDots(body["dots"]))
                return Reply::error(5005, "验证码错误");
            // The captcha is used up before the password is checked, so a wrong password needs a
            // new captcha. Wrongly shaped dots return earlier and leave it usable.
            caps.erase(cap);
            auto acc = c.state.accounts.find(c.field("PhoneNumber"));
            if (acc == c.state.accounts.end() || acc->second.passwordMd5 != c.field("PassWord"))
                return Reply::error(5006, "密码错误");
            return Reply::ok(tokenData(c.state.issueTokens(acc->first)));
        },
        Auth::Optional);

    service.route(
        "GET", "/user/captcha/v2",
        [](Call& c) {
            const std::string id = c.state.nextId("cap-");
            // Only the id is remembered, with no expected click positions, which is why sign-in
            // can check no more than the shape of the dots.
            c.state.captchas.push_back(id);
            return Reply::ok({ { "captchaId", id }, { "masterImage", captchaMasterDataUrl() },
                { "thumbImage", captchaThumbDataUrl() }, { "imageWidth", kCaptchaWidth },
                { "imageHeight", kCaptchaHeight } });
        },
        Auth::Optional);
}

// The text-message codes, registration, password reset and cancellation.
void addCodeRoutes(FakeService& service)
{
    // Registration and reset come from users who are not signed in, so these two need no token.
    // The cancellation request below keeps the default and requires one.
    service.route(
        "GET", "/user/smsregister", [](Call& c) { return smsRequest(c, "register", "SafetyID"); },
        Auth::Optional);
    service.route(
        "GET", "/user/smsreset", [](Call& c) { return smsRequest(c, "reset", "SafetyID"); }, Auth::Optional);
    service.route(
        "GET", "/user/smscancellation", [](Call& c) { return smsRequest(c, "cancel", "SafetyID"); });

    service.route(
        "POST", "/user/register",
        [](Call& c) {
            const std::string phone = c.field("PhoneNumber");
            if (phone.empty() || !isDigest(c.field("PassWord")))
                return Reply::error(5000, "参数错误");
            // The code is consumed before the duplicate check, so a phone that is already
            // registered costs the user the code.
            if (!takeSafety(c.state, c.field("Safetyid"), "register", c.field("Safetynum")))
                return Reply::error(5002, "验证码错误");
            if (c.state.accounts.count(phone))
                return Reply::error(5003, "手机号已注册");
            Account acc;
            acc.phone = phone;
            acc.passwordMd5 = c.field("PassWord");
            acc.nickName = phone;
            // Same shape as loadSeed() guarantees: both lists present, though empty.
            acc.contacts = { { "emails", nlohmann::ordered_json::array() },
                { "phone_numbers", nlohmann::ordered_json::array() } };
            c.state.accounts[phone] = std::move(acc);
            return Reply::ok();
        },
        Auth::Optional);

    service.route(
        "POST", "/user/retrieve",
        [](Call& c) {
            const std::string phone = c.field("PhoneNumber");
            if (!isDigest(c.field("PassWord")))
                return Reply::error(5000, "参数错误");
            // Looked up before the code is taken, so an unknown phone does not use up the code.
            // The iterator stays valid because takeSafety() erases only from safetyIds.
            auto acc = c.state.accounts.find(phone);
            if (acc == c.state.accounts.end())
                return Reply::error(5003, "用户不存在");
            if (!takeSafety(c.state, c.field("Safetyid"), "reset", c.field("Safetynum")))
                return Reply::error(5002, "验证码错误");
            acc->second.passwordMd5 = c.field("PassWord");
            return Reply::ok();
        },
        Auth::Optional);

    service.route("POST", "/user/cancellation", [](Call& c) {
        if (!takeSafety(c.state, c.field("Safetyid"), "cancel", c.field("Safetynum")))
            return Reply::error(5002, "验证码错误");
        // The call holds its own copy of the phone, so it outlives the erased account. From here
        // on me() would throw.
        dropAccount(c.state, c.account);
        return Reply::ok();
    });
}

// The WeChat sign-in and binding, and the Huawei sign-in the desktop does not offer.
void addThirdPartyRoutes(FakeService& service)
{
    service.route(
        "GET", "/user/wechat-qrcode",
        [](Call& c) {
            // The scene id is not stored; the poll route recognises it by its "scene-" prefix
            // alone.
            const std::string scene = c.state.nextId("scene-");
            return Reply::ok({ { "qrcodeUrl", "https://open.weixin.qq.com/connect/qrconnect?state=" + scene },
                { "sceneId", scene } });
        },
        Auth::Optional);

    // Nobody scans the stand-in's QR code: every poll is still undecided.
    service.route(
        "GET", "/user/wechat-qrcode/poll",
        [](Call& c) {
            if (c.field("sceneId").rfind("scene-", 0) != 0)
                return Reply::error(5000, "二维码不存在");
            return Reply::ok({ { "status", "waiting" } });
        },
        Auth::Optional);

    service.route(
        "POST", "/user/wechat-bindphone/sms",
        [](Call& c) {
            if (c.field("wechatTempToken").empty())
                return Reply::error(5000, "临时Token无效");
            // The purpose "wechat" ties the code to the verify route below, the one place that
            // redeems it.
            return smsRequest(c, "wechat", "safetyId");
        },
        Auth::Optional);

    service.route(
        "POST", "/user/wechat-bindphone/verify",
        [](Call& c) {
            if (c.field("wechatTempToken").empty())
                return Reply::error(5000, "临时Token无效");
            if (!takeSafety(c.state, c.field("safetyId"), "wechat", c.field("smsCode")))
                return Reply::error(5002, "验证码错误");
            std::string phone = c.field("phoneNumber");
            // Drops the country code, 86 plus eleven digits, before the lookup, so both spellings
            // reach the same account. An eleven-digit number that happens to begin with 86 stays
            // whole.
            if (phone.size() == 13 && phone.rfind("86", 0) == 0)
                phone = phone.substr(2);
            // A phone without an account gets one here, named after the phone; an existing account
            // is kept and only its binding changes.
            if (!c.state.accounts.count(phone)) {
                Account acc;
                acc.phone = phone;
                acc.nickName = phone;
                acc.contacts = { { "emails", nlohmann::ordered_json::array() },
                    { "phone_numbers", nlohmann::ordered_json::array() } };
                c.state.accounts[phone] = std::move(acc);
            }
            c.state.accounts[phone].wechatBind = 1;
            auto data = tokenData(c.state.issueTokens(phone));
            data["phoneNumber"] = phone;
            return Reply::ok(data);
        },
        Auth::Optional);

    service.route("POST", "/user/update-wechat-bind", [](Call& c) {
        // atoi() gives 0 for a missing field or text that does not start with a number.
        c.me().wechatBind = std::atoi(c.field("newWechatBind").c_str());
        return Reply::ok();
    });

    service.route(
        "POST", "/user/huawei-login", [](Call&) { return Reply::error(5000, "华为登录仅支持鸿蒙系统端"); },
        Auth::Optional);
}

// The account's details and the token refresh.
void addAccountInfoRoutes(FakeService& service)
{
    service.route("GET", "/user/info-v2", [](Call& c) {
        // An account can read only its own details. The refusal sets HTTP status 403 as well as
        // the code, while errors without a third argument answer HTTP 200.
        if (c.field("PhoneNumber") != c.account)
            return Reply::error(403, "无权查看该账号", 403);
        const Account& a = c.me();
        return Reply::ok({ { "PhoneNumber", a.phone }, { "NickName", a.nickName },
            { "wechat_bind", a.wechatBind }, { "HeadImgUrl", a.headImgUrl } });
    });

    // The refresh token comes in "auth"; it is used up by the refresh.
    service.route(
        "GET", "/user/refreshtoken",
        [](Call& c) {
            // The handler checks the token itself, since required auth accepts access tokens only
            // and this one must be a refresh token. Its account must also still exist.
            auto it = c.state.tokens.find(c.authToken);
            if (it == c.state.tokens.end() || !it->second.refresh || it->second.expired
                || !c.state.accounts.count(it->second.phone))
                return Reply::error(401, "refresh token无效", 401);
            // Copied because erasing the entry destroys the string. Sending the same refresh token
            // a second time then gets 401, and the client goes on with the new pair.
            const std::string phone = it->second.phone;
            c.state.tokens.erase(it);
            return Reply::ok(tokenData(c.state.issueTokens(phone)));
        },
        Auth::Optional);
}

}

// The four groups register different paths, so none of these calls relies on another.
void registerAccountRoutes(FakeService& service)
{
    addSignInRoutes(service);
    addCodeRoutes(service);
    addThirdPartyRoutes(service);
    addAccountInfoRoutes(service);
}

}
