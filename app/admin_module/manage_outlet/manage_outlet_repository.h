#pragma once

namespace manageoutlet {

// The outlets' server calls; none is made yet.
class ManageOutletRepository {};

}   // namespace manageoutlet
