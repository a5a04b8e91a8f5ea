#pragma once

#include <functional>

namespace nav {
class Registry;
}

class LoginProvider;

namespace authentication {

// The login's own download of a restaurant login: this terminal's
// registration. `login` gives the holder when the step runs.
void addLoginSteps(nav::Registry &registry, std::function<LoginProvider &()> login);

}   // namespace authentication
