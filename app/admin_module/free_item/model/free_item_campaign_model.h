#pragma once

namespace freeitem {

// A free-item campaign; it carries nothing until the campaign screens exist.
struct FreeItemCampaignModel {};

}   // namespace freeitem
