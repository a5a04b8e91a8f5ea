#pragma once

namespace customerdetails {

// The register's services, its screen, the side drawer's customer sync and
// the customer sync steps of a login and of the data sync.
void setupCustomerDetails();

}   // namespace customerdetails
