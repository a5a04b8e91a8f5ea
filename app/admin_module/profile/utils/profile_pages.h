#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace profile {

class ProfileProvider;

// One page of the editor: its title key, its sidebar icon and how its view
// is made (anew on every showing, so unsaved texts go with it).
struct ProfilePage {
    const char *titleKey;
    const char *icon;
    std::function<QWidget *(ProfileProvider &, QWidget *)> make;
};

// The nine pages in sidebar order; a page's position is its index.
const std::vector<ProfilePage> &profileWidgets();

}   // namespace profile
