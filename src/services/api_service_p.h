#pragma once

// Private pieces of ApiService shared by its source files.
#include "services/api_service.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct ApiService::Request {
    enum class Kind { Get, Form, Json };
    Kind kind = Kind::Get;
    QString path;
    Params params; // query items of a GET, fields of a form
    std::string jsonText; // the encoded body of a JSON post
    bool refresh = false; // the token refresh itself: no steps, no repeat
    // Reads a JSON answer in place of the plain decode (see BodyReader).
    using Reader = BodyReader;
    Reader reader;
    std::function<void()> arrived; // called once an answer of 2xx is in, before it is decoded
};

struct ApiService::Outcome {
    bool delivered = false; // a status of 200-299 arrived
    int status = 0; // HTTP status, 0 without one
    QString errorText;
    FailureKind kind = FailureKind::Network; // of a failed outcome
    std::optional<nlohmann::json> body; // decoded when the answer said JSON and parsed
};

// What a query method accepts as its "data".
enum class ApiService::DataKind {
    Object, // an object, or the JSON text of one; absent gives none
    ObjectStrict, // an object only; text counts as a failure
    ObjectList, // a list (or its JSON text) whose every element is an object
    TextObject, // must be the JSON text of an object
    Whole, // the data value as it came, no check
};

struct ApiService::QueryRule {
    const char* failureLog; // fixed line written before the error text; nullptr: silent
    std::vector<int> successCodes; // usually {0}
    DataKind kind;
    bool anyNumberForm = false; // a success code also when written as a real (200.0)
};
