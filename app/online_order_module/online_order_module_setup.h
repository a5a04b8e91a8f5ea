#pragma once

namespace onlineorder {

// The online-order desk and the reservations: their client, repositories
// and holders. Builds nothing.
void setup();

}   // namespace onlineorder
