/*
 * Chooses the text for a failed request, the answer's own or a translated default, and shows it as
 * an error toast.
 */
#include "utils/request_feedback.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <nlohmann/json.hpp>

namespace RequestFeedback
{

QString failureText(const nlohmann::json* answer)
{
    if (answer && answer->is_object()) {
        for (const char* key : { "message", "msg" }) {
            const auto it = answer->find(key);
            // An empty or non-text value is passed over: an empty "message" beside "msg": "busy"
            // gives "busy".
            if (it != answer->end() && it->is_string() && !it->get_ref<const std::string&>().empty())
                return QString::fromStdString(it->get<std::string>());
        }
    }
    return tr_("request_error");
}

void showFailure(const nlohmann::json* answer)
{
    ToastUtil::showError(failureText(answer));
}

}
