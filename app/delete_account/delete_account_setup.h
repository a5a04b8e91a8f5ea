#pragma once

namespace deleteaccount {

// The account-deletion code's state holder in the registry; built on its
// first request, which mails the first code.
void setup();

}   // namespace deleteaccount
