/*
 * Builds the screen where a discount is chosen for the order: a typed amount or percentage, a
 * coupon, or a customer's claimed offer. The inputs write into the checkout's discount provider,
 * and its changed signal brings the widgets back in line with what it holds. Applying goes through
 * the checkout provider, and the screen asks to be closed only when that succeeds or when the user
 * leaves by the back arrow or Escape. Both providers are used by reference, so they must outlive
 * the screen.
 */
#include "ordering_module/checkout/view/screens/apply_discount_screen.h"

#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/helper/discount_rules.h"
#include "ordering_module/checkout/view/widgets/real_time_offer_section.h"
#include "shared/icons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These texts are at once the chip labels and the values handed to the provider, and refreshInputs
// compares them with its quick percentage. Translating or rewording a label alone would break that
// match.
const QStringList kQuickChoices{"None", "5%", "10%", "15%", "20%", "25%"};

// A titled card with an optional action at the right of its title.
QGroupBox *card(const QString &title, QWidget *action, QWidget *parent, QVBoxLayout *&body)
{
    auto *box = new QGroupBox(parent);
    auto *column = new QVBoxLayout(box);
    auto *bar = new QHBoxLayout;
    auto *label = new QLabel(title, box);
    label->setProperty("role", "strong");
    bar->addWidget(label, 1);
    // The action button is created without a parent by the caller; the card takes it over here and
    // deletes it with itself.
    if (action) {
        action->setParent(box);
        bar->addWidget(action);
    }
    column->addLayout(bar);
    // Handed back through the reference parameter so that the caller can fill the card; the layout
    // belongs to the card's column.
    body = new QVBoxLayout;
    column->addLayout(body);
    return box;
}

}   // namespace

ApplyDiscountScreen::ApplyDiscountScreen(CheckOutProvider &checkout, CustomerOfferProvider &offers, bool isMobile,
                                         QWidget *parent)
    : QWidget(parent), m_checkout(checkout), m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("applyDiscountScreen"));
    CheckOutDiscountProvider &discount = checkout.discount();
    auto *outer = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    m_back = new QPushButton(this);
    showBackArrow(m_back);
    m_back->setObjectName(QStringLiteral("discountBack"));
    m_back->setProperty("variant", "symbol");
    m_back->setToolTip(l10n::tr("Settle_print_back"));
    m_back->setFixedSize(32, 32);
    // The screen does not close itself: it only emits the request, and its owner decides what to
    // do.
    connect(m_back, &QPushButton::clicked, this, &ApplyDiscountScreen::closeRequested);
    titleRow->addWidget(m_back);
    auto *title = new QLabel(l10n::tr("Settle_print_apply_discount"), this);
    title->setProperty("role", "screenTitle");
    titleRow->addWidget(title, 1);
    outer->addLayout(titleRow);
    // Escape leaves the screen as the back arrow does, whatever has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &ApplyDiscountScreen::closeRequested);
    auto *scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area; without it the cards would keep their
    // own size hint.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Custom discount.
    auto *customApply = new QPushButton(l10n::tr("apply"));
    customApply->setObjectName(QStringLiteral("customApplyButton"));
    QVBoxLayout *customBody = nullptr;
    column->addWidget(card(l10n::tr("Settle_print_custom_discount"), customApply, content, customBody));
    auto *types = new QHBoxLayout;
    m_amountType = new QPushButton(l10n::tr("Settle_print_amount"), content);
    m_amountType->setObjectName(QStringLiteral("amountType"));
    m_percentType = new QPushButton(l10n::tr("Settle_print_percentage"), content);
    m_percentType->setObjectName(QStringLiteral("percentageType"));
    // The two buttons are not in an exclusive group. Which one is checked is set in refreshInputs
    // from the provider's discount type.
    for (QPushButton *type : {m_amountType, m_percentType}) {
        type->setCheckable(true);
        types->addWidget(type, 1);
    }
    customBody->addLayout(types);
    m_quickRow = new QWidget(content);
    auto *quick = new QHBoxLayout(m_quickRow);
    quick->addWidget(new QLabel(l10n::tr("Settle_print_quick_select"), m_quickRow));
    for (const QString &choice : kQuickChoices) {
        auto *chip = new QPushButton(choice, m_quickRow);
        chip->setObjectName(QStringLiteral("quickChip"));
        chip->setCheckable(true);
        // The choice is copied into the handler because the loop's reference to it ends with the
        // pass, while the provider is captured by reference.
        connect(chip, &QPushButton::clicked, this, [&discount, choice] { discount.setQuickPercentage(choice); });
        quick->addWidget(chip);
        m_quickChips.append(chip);
    }
    customBody->addWidget(m_quickRow);
    m_field = new QLineEdit(content);
    m_field->setObjectName(QStringLiteral("discountField"));
    // Lets through digits with at most one point, such as "12", "12." or ".5", and also an empty
    // field. Signs and letters can't be typed. The upper limits are not checked here but when the
    // discount is applied.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), m_field));
    customBody->addWidget(m_field);

    // Coupons, while any suits the order.
    auto *couponApply = new QPushButton(l10n::tr("apply"));
    couponApply->setObjectName(QStringLiteral("couponApplyButton"));
    QVBoxLayout *couponBody = nullptr;
    m_couponCard = card(l10n::tr("Settle_print_available_coupons"), couponApply, content, couponBody);
    // Kept so that refreshCoupons can replace the tiles while the card, its title and its apply
    // button stay in place.
    m_couponTiles = couponBody;
    column->addWidget(m_couponCard);

    // Customers' claimed offers.
    QVBoxLayout *offerBody = nullptr;
    column->addWidget(card(l10n::tr("Settle_print_real_time_offer_discount"), nullptr, content, offerBody));
    // The section gets a callback instead of the checkout, so applying an offer and closing the
    // screen are both decided here.
    offerBody->addWidget(new RealTimeOfferSection(
        offers, isMobile,
        [this](const CustomerOfferModel &offer) {
            // An offer that the checkout does not apply leaves the screen open for another choice.
            if (m_checkout.applyCustomerOffer(offer))
                emit closeRequested();
        },
        content));
    // Takes up the spare height, so the cards stay together at the top.
    column->addStretch();

    // These handlers only change the provider. The buttons' look, the quick row and the
    // placeholder follow from its changed signal.
    connect(m_amountType, &QPushButton::clicked, this,
            [&discount] { discount.setDiscountType(CheckOutDiscountProvider::kAmount); });
    connect(m_percentType, &QPushButton::clicked, this,
            [&discount] { discount.setDiscountType(CheckOutDiscountProvider::kPercentage); });
    // textEdited reports only what the user types, not text set by code, so filling the field from
    // code would not reach the provider. The text goes to the amount or the percentage according
    // to the type selected at that moment.
    connect(m_field, &QLineEdit::textEdited, this, [&discount](const QString &text) {
        if (discount.discountType() == CheckOutDiscountProvider::kAmount)
            discount.setDiscountAmount(text);
        else
            discount.setDiscountPercentage(text);
    });
    // Both apply buttons share one method; the flag says whether the typed discount or the
    // selected coupon is meant.
    connect(customApply, &QPushButton::clicked, this, [this] { apply(false); });
    connect(couponApply, &QPushButton::clicked, this, [this] { apply(true); });
    connect(&discount, &CheckOutDiscountProvider::changed, this, [this] {
        refreshInputs();
        refreshCoupons();
    });
    // Nothing has been signalled yet at this point, so the first state has to be drawn by hand.
    refreshInputs();
    refreshCoupons();

    // After the first frame: back to "Amount" and a fresh offer search for this order.
    QTimer::singleShot(0, this, [this, &offers] {
        // The zero timer fires once control is back in the event loop, after the constructor has
        // finished. With the screen as its context object, the call is dropped if the screen is
        // destroyed before then.
        m_checkout.discount().setDiscountType(CheckOutDiscountProvider::kAmount);
        // With no order open, the search starts with order method 0.
        offers.init(m_checkout.order() ? int(m_checkout.order()->orderDetails.deliveryMethodId) : 0);
    });
}

// Brings the type buttons, quick chips and placeholder in line with the provider. setChecked does
// not emit clicked, the signal the handlers listen to, so this can't loop back into the provider.
// The typed text is left alone, so the user's cursor and input are not disturbed.
void ApplyDiscountScreen::refreshInputs()
{
    const CheckOutDiscountProvider &discount = m_checkout.discount();
    // Types other than "percentage" are shown as an amount, so one of the two buttons is always
    // checked.
    const bool percentage = discount.discountType() == CheckOutDiscountProvider::kPercentage;
    m_amountType->setChecked(!percentage);
    m_percentType->setChecked(percentage);
    m_quickRow->setVisible(percentage);
    for (QPushButton *chip : std::as_const(m_quickChips))
        chip->setChecked(chip->text() == discount.quickPercentage());
    m_field->setPlaceholderText(l10n::tr(percentage ? "Settle_print_enter_percentage" : "Settle_print_enter_amount"));
}

// Lays out a tile for each coupon that suits the order at present. It runs on provider changes, as
// a change there may alter both the list and the selected tile.
void ApplyDiscountScreen::refreshCoupons()
{
    const CheckOutDiscountProvider &discount = m_checkout.discount();
    const QList<shop::CouponModel> coupons = discount.applicableCoupons();
    // The whole card goes, with its apply button, when there is no coupon to choose.
    m_couponCard->setVisible(!coupons.isEmpty());
    while (QLayoutItem *item = m_couponTiles->takeAt(0)) {
        if (QLayout *grid = item->layout()) {
            while (QLayoutItem *tile = grid->takeAt(0)) {
                delete tile->widget();
                delete tile;
            }
        }
        delete item;
    }
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    const int perRow = m_isMobile ? 3 : 4;
    for (int i = 0; i < coupons.size(); ++i) {
        const shop::CouponModel coupon = coupons.at(i);
        auto *tile = new QPushButton(couponTileText(coupon) + QLatin1Char('\n') + coupon.couponCode, m_couponCard);
        tile->setObjectName(QStringLiteral("couponTile"));
        tile->setCheckable(true);
        if (!m_isMobile)
            tile->setFixedWidth(150);
        // Compared by id, because the tiles are made from a fresh copy of the list and not from
        // the object that was selected.
        tile->setChecked(discount.selectedCoupon() && discount.selectedCoupon()->id == coupon.id);
        connect(tile, &QPushButton::clicked, this, [this, coupon] { m_checkout.discount().selectCoupon(coupon); });
        // Fills the rows from left to right: the sixth coupon, index 5, lands in row 1, column 1
        // with four per row, and in row 1, column 2 with three on mobile.
        grid->addWidget(tile, i / perRow, i % perRow);
    }
    m_couponTiles->addLayout(grid);
}

// Leaves the checks and the changes to the order to the checkout provider and acts only on its
// answer. When that is false the screen stays open with the input as it was, so the user can
// correct it.
void ApplyDiscountScreen::apply(bool isCoupon)
{
    const bool applied = isCoupon ? m_checkout.applyCoupon() : m_checkout.applyCustomDiscount();
    if (applied)
        emit closeRequested();
}
