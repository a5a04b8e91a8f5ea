#pragma once

#include "core/utils/json_utils.h"

namespace ordering {

// Whether the copy of an order that the back end already holds is the same
// sale as a local past order: same time, order method, total within a cent
// and the same item and deal lines by id and quantity. Names, line prices,
// taxes and the customer are not compared.
class PosOrderMatcher {
public:
    // `local`: the past order's object in its JSON form; `server`: whatever
    // the back end sent, read by key.
    static bool isSameOrder(const jsonutil::Json &local, const jsonutil::Json &server);
};

}   // namespace ordering
