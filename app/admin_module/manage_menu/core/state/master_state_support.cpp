/*
 * Classifies failures for the menu state holders. An error counts as a timeout or a lost
 * connection only if it is an OperationFailure carrying an API error of that kind; other
 * exceptions give false.
 */
#include "admin_module/manage_menu/core/state/master_state_support.h"

#include "core/utils/json_utils.h"
#include "shared/operation/run_operation.h"

#include <nlohmann/json.hpp>

namespace managemenu {

bool isClientTimeout(const std::exception &error)
{
    const auto *failure = dynamic_cast<const OperationFailure *>(&error);
    return failure && failure->apiError() && failure->apiError()->kind == ApiErrorKind::Timeout;
}

bool isClientNoConnection(const std::exception &error)
{
    const auto *failure = dynamic_cast<const OperationFailure *>(&error);
    return failure && failure->apiError() && failure->apiError()->kind == ApiErrorKind::NoConnection;
}

bool replySaysRefused(const QByteArray &raw)
{
    const std::optional<jsonutil::Json> body = jsonutil::parse(raw);
    if (!body || !body->is_object())
        return false;
    const auto flag = body->find("success");
    if (flag == body->end())
        return false;
    if (flag->is_boolean())
        return !flag->get<bool>();
    // 0 and 0.0 refuse, while 1 or -1 do not.
    if (flag->is_number())
        return flag->get<double>() == 0.0;
    // The text must match exactly: "False", "0" or a null value does not refuse.
    return flag->is_string() && (flag->get_ref<const std::string &>() == "false");
}

}   // namespace managemenu
