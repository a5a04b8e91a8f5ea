/*
 * Centres the restaurant's logo on the light background: the constructor builds the widget and its
 * layout, and each refresh() hands it the provider's present name, logo address and primary
 * colour.
 */
#include "cfd/views/screens/error_fallback_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/widgets/restaurant_logo.h"

#include <QVBoxLayout>

namespace cfd {

ErrorFallbackScreen::ErrorFallbackScreen(const CustomerDisplayProvider &display, QWidget *parent)
    : CfdScreenView(display, Background::lite, parent), m_logo(new RestaurantLogo(120, 24, this))
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_logo, 0, Qt::AlignCenter);
}

void ErrorFallbackScreen::refresh()
{
    m_logo->setLogo(display().restaurantName(), display().logoUrl(), colors().primary);
}

}   // namespace cfd
