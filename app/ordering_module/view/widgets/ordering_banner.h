#pragma once

#include "ordering_module/view/widgets/clear_dummy_data_dialog.h"

#include <functional>

class QWidget;

namespace menu {
class MenuProvider;
}
namespace ordering {
class OrderRepository;
}

// What the banners above the menu work with.
struct OrderingBannerServices {
    menu::MenuProvider *menu = nullptr;
    ordering::OrderRepository *orders = nullptr;
    // Removes the sample menu (the menu loader's clearing).
    ClearDummyDataDialog::Clear clearSampleMenu;
    // The domain of the shops' web stores.
    QString storefrontDomain;
    // Opens an address in the outside browser; false when it could not.
    std::function<bool(const QUrl &)> openUrl;
};

// The banner chosen from the preferences: the sample-menu banner for an
// admin with the sample menu, else the web-store promotion for an admin who
// has not answered the onboarding questions, else none (nullptr).
QWidget *orderingBanner(QWidget *parent, bool narrow, OrderingBannerServices services);
