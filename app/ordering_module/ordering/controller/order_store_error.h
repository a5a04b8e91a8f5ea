#pragma once

#include "core/local_db/status.h"

#include <stdexcept>

namespace ordering {

// A failed write of the order store, passed on to the caller.
class OrderStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // Throws when the write failed.
    static void check(const localdb::Status &status);
};

}   // namespace ordering
