#pragma once

// The back office's coupon is the stored record: one field table gives its
// JSON form and its offline copy.
#include "local_database_source/models/shop/coupon_models.h"

namespace coupon {

using shop::CategoryList;
using shop::CouponModel;
using shop::ItemList;

}   // namespace coupon
