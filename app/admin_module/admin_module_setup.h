#pragma once

namespace admin {

// Staff management, the customer register's local store and the back-office
// home screen, with the staff downloads of a user login. Builds nothing.
void setup();

}   // namespace admin
