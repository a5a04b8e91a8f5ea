/*
 * Passes the row's cell to the shared spinner at 16 pixels, so it turns only as the caller
 * repaints.
 */
#include "admin_module/manage_menu/shared/manage_menu_deleting.h"

#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "shared/theme/app_theme.h"

namespace managemenu::paint {

void deletingIndicator(QPainter *painter, const QRect &rect)
{
    spinner(painter, rect, theme::color(theme::kFailureRed), 16);
}

}   // namespace managemenu::paint
