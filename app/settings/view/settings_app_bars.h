#pragma once

#include <functional>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QString;
class QVBoxLayout;
class QWidget;

namespace settings {

// The two app bars of a settings screen, of which one shows: the mobile bar
// on narrow windows, the back-office bar otherwise.
class SettingsAppBars {
public:
    struct Options {
        // The phone bar's help-video button, for the title's topic.
        bool helpVideo = false;
        // Given: both back arrows call it instead of closing the screen.
        std::function<void()> onBack;
    };

    // Adds both bars, titled `title`, to the top of `column`.
    SettingsAppBars(const QString &title, QVBoxLayout *column, QWidget *screen);
    SettingsAppBars(const QString &title, QVBoxLayout *column, QWidget *screen, Options options);
    void showFor(bool phone) const;

private:
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
};

}   // namespace settings
