#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// What a user sees when a request they started fails and their page names no
// text of its own for it. Background requests stay silent; failures a page
// specifies (its own toast or inline message) keep that text.
namespace RequestFeedback
{

// The service's "message" (else "msg") when its answer carries a non-empty
// text, else the translation of "request_error".
QString failureText(const nlohmann::json* answer = nullptr);
// failureText() as an error toast.
void showFailure(const nlohmann::json* answer = nullptr);

}
