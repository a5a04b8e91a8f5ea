/*
 * Asks for confirmation and then empties the cart. Cancel only closes the dialog; the clear button
 * runs clearCart(), which resets the cart and the selected table, closes the dialog and, on a
 * phone, replaces the screens with a new ordering screen. The table reset and the new screen are
 * reached through the navigation registry, so this code does not depend on the modules behind
 * them.
 */
#include "ordering_module/view/widgets/clear_cart_dialog.h"

#include "ordering_module/cart/cart_provider.h"
#include "shared/navigation/app_registry.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The cart is held by reference and must outlive the dialog.
ClearCartDialog::ClearCartDialog(CartProvider &cart, QWidget *parent) : QDialog(parent), m_cart(cart)
{
    setObjectName(QStringLiteral("clearCartDialog"));
    setWindowTitle(l10n::tr("menu_screen_clear_cart"));
    auto *column = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(28, 28));
    titleRow->addWidget(icon);
    auto *title = new QLabel(l10n::tr("menu_screen_clear_cart"), this);
    title->setProperty("role", "alertTitle");
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    auto *text = new QLabel(l10n::tr("menu_screen_clear_cart_des"), this);
    text->setWordWrap(true);
    column->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(l10n::tr("cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    cancel->setProperty("variant", "quiet");
    auto *clear = new QPushButton(l10n::tr("menu_screen_clear_cart"), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    clear->setProperty("variant", "danger");
    buttons->addWidget(cancel);
    buttons->addWidget(clear);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, &ClearCartDialog::clearCart);
}

ClearCartDialog *ClearCartDialog::present(CartProvider &cart, QWidget *parent)
{
    // Without a parent the navigator's context is used. open() returns at once, so the caller gets
    // a dialog that is still waiting for its answer and deletes itself when closed.
    auto *dialog = new ClearCartDialog(cart, parent ? parent : navigatorKey().context());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void ClearCartDialog::clearCart()
{
    m_cart.resetCart();
    nav::registry().callIfOffered<nav::Id::ResetSelectedTable>();
    // The layout is read from the parent while the dialog is still open; a dialog without a parent
    // is measured itself.
    const bool phone = Responsive::isMobile(parentWidget() ? parentWidget() : this);
    accept();
    // Comes last, because replacing the screens may take the dialog's parent with it; after
    // accept() only locals and global services are used. If no ordering screen is registered, the
    // cart is still cleared and the current screen stays.
    if (const auto fresh = nav::registry().get<nav::Id::OrderingScreen>(); phone && fresh)
        navigatorKey().pushAndRemoveAll(fresh());
}
