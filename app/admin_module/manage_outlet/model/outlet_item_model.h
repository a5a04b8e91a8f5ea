#pragma once

namespace manageoutlet {

// One outlet of the shop's outlet list; no screen lists outlets yet.
struct OutletItemModel {
    friend bool operator==(const OutletItemModel &, const OutletItemModel &) = default;
};

}   // namespace manageoutlet
