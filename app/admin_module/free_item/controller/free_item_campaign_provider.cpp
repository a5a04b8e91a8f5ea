/*
 * Sets up the campaign holder, both collections empty, under its parent.
 */
#include "admin_module/free_item/controller/free_item_campaign_provider.h"

namespace freeitem {

FreeItemCampaignProvider::FreeItemCampaignProvider(QObject *parent) : QObject(parent) {}

}   // namespace freeitem
