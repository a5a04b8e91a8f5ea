#pragma once

class LoginProvider;
class ConnectivityProvider;
class LanguageProvider;
namespace nav {
class Registry;
}

namespace loginview {

// The shared state holders the screens read, from the service registry.
LoginProvider &loginProvider();
// Online when no connectivity holder is registered.
bool isOnline();
// Null when none is registered.
LanguageProvider *languageProvider();

// What the login holder shows and where a login leads: the loading card,
// the restaurant login options, the start screen and the after-demo
// language list (the start screen when that list is not offered).
void provideLoginUi(nav::Registry &registry);
// The partner login, its restaurant list and reset dialog, and the
// administrator's password reset.
void providePartnerUi(nav::Registry &registry);

}   // namespace loginview
