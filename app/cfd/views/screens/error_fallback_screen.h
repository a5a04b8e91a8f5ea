#pragma once

#include "cfd/views/screens/cfd_screen_view.h"

namespace cfd {

class RestaurantLogo;

// The restaurant's logo on the light tint: what shows for a screen that
// does not exist.
class ErrorFallbackScreen : public CfdScreenView {
public:
    explicit ErrorFallbackScreen(const CustomerDisplayProvider &display, QWidget *parent = nullptr);

    void refresh() override;

private:
    RestaurantLogo *m_logo;
};

}   // namespace cfd
