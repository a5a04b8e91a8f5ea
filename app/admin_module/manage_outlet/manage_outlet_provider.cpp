/*
 * Constructs the holder, owned by `parent`, with an empty outlet list.
 */
#include "admin_module/manage_outlet/manage_outlet_provider.h"

namespace manageoutlet {

ManageOutletProvider::ManageOutletProvider(QObject *parent) : QObject(parent) {}

}   // namespace manageoutlet
