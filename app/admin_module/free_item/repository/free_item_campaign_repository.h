#pragma once

namespace freeitem {

// The campaigns on the back end; it makes no call until the campaign screens exist.
class FreeItemCampaignRepository {};

}   // namespace freeitem
