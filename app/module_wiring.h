#pragma once

// Connects modules that must not know each other: the logins to the push
// channels and the downloads, the login screens to the screens they lead to.
// Called once, after the service registry is filled.
void wireModules();

struct ChromeContext;
// The app bars' and drawer's holders and the screens they may open.
ChromeContext makeChromeContext();
