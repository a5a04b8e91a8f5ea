/*
 * Presents one customer's details in a read-only dialog: a header with picture, name and type,
 * then a column of facts, each an icon beside a caption and its value. Everything is built from
 * the customer passed in, sized to its content within the host's window, and handed to the shared
 * dialog code. The labels hold their own texts, so the dialog does not need the customer once it
 * is built. It deletes itself on closing, so the returned pointer is good only until then.
 */
#include "admin_module/credit_module/area/credit_customer_screen.h"

#include "admin_module/credit_module/payment/credit_row_painting.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace credit {

namespace {

// Keeps a row for an empty value instead of leaving a blank under its caption. Only a truly empty
// string becomes a dash; text made of spaces passes unchanged.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Renders at the parent's pixel ratio, so the icon stays sharp on high-density screens. The parent
// must not be null; it also owns the label.
QLabel *picture(const QString &asset, int size, std::optional<QColor> tint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(svgPixmap(asset, QSize(size, size), tint, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

}   // namespace

QWidget *presentViewCustomerDialog(const CreditCustomer &customer, QWidget *host)
{
    const bool mobile = Responsive::isMobile(host);
    auto *dialog = new QDialog(host ? host->window() : nullptr);
    dialog->setObjectName(QStringLiteral("ViewCustomerDialog"));
    // Without a host the dialog has no parent to delete it, so this attribute is what frees it on
    // closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QWidget *window = host ? host->window() : nullptr;
    // Leaves 32 of a narrow window free and never exceeds 460: a window of 400 gives 368, one of
    // 1000 gives 460. Without a host the width is 460.
    dialog->setFixedWidth(std::min(460, window ? window->width() - 32 : 460));
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, long text has to wrap, so the name and the fact values turn word
    // wrap on.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    const int avatarSize = mobile ? 45 : 72;
    auto *round = new QLabel(body);
    round->setFixedSize(avatarSize, avatarSize);
    round->setPixmap(rows::roundPicture(avatarSize, theme::color(theme::kBrandTeal), body->devicePixelRatioF(),
                                        QStringLiteral("assets/credit_module/person.svg")));
    header->addWidget(round);
    auto *names = new QVBoxLayout;
    const QString name = customer.fullName().isEmpty() ? l10n::tr("credit_customer_guest") : customer.fullName();
    auto *nameLabel = new QLabel(name, body);
    nameLabel->setObjectName(QStringLiteral("viewCustomerName"));
    AppTextStyles::semiBold(mobile ? 17 : 20).applyTo(nameLabel);
    nameLabel->setWordWrap(true);
    names->addWidget(nameLabel);
    auto *typeLabel = new QLabel(customer.customerType, body);
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(typeLabel);
    names->addWidget(typeLabel);
    header->addLayout(names, 1);
    QToolButton *close = dialogparts::circleCloseButton(body);
    // reject() is also what the Escape key calls in a QDialog, so both ways out end the same.
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(dialogparts::divider(body));

    // Appends one row to the column. Capturing by reference is sound because the lambda is called
    // only while this function runs. The value labels share one object name, so the caption is
    // also stored as the "factLabel" property to tell them apart.
    const auto addFact = [&](const char *icon, const QString &label, const QString &value) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(picture(QStringLiteral("assets/credit_module/") + QLatin1String(icon), 22,
                               theme::color(theme::kBrandTeal), body),
                       0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *caption = new QLabel(label, body);
        AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(caption);
        texts->addWidget(caption);
        auto *shown = new QLabel(value, body);
        shown->setObjectName(QStringLiteral("viewCustomerFact"));
        shown->setProperty("factLabel", label);
        shown->setWordWrap(true);
        AppTextStyles::semiBold(14).applyTo(shown);
        texts->addWidget(shown);
        row->addLayout(texts, 1);
        column->addLayout(row);
    };
    // An empty country falls back to the shop's own, not to a dash.
    addFact("world.svg", l10n::tr("credit_customer_country"),
            customer.country.isEmpty() ? AppPref::getShopCountry() : customer.country);
    // The code is put in front only when there is a number: "+1" and "5550100" give "+1 5550100",
    // and the number alone is shown as it is. With a code but no number the dash stays.
    QString phone = QStringLiteral("-");
    if (!customer.phoneNumber.isEmpty())
        phone = customer.countryCode.isEmpty() ? customer.phoneNumber
                                               : customer.countryCode + QLatin1Char(' ') + customer.phoneNumber;
    addFact("phone.svg", l10n::tr("credit_customer_mobile"), phone);
    addFact("email.svg", l10n::tr("credit_customer_email"), orDash(customer.email));
    addFact("address.svg", l10n::tr("credit_customer_address"), orDash(customer.address));
    addFact("credit_limit.svg", l10n::tr("credit_customer_credit_limit_header"),
            CurrencyFormatter::toCurrency(customer.creditLimit));
    // This row needs both its caption and its value, and is left out if either is empty, unlike
    // the email and address rows, which show a dash.
    if (!customer.taxLabel.isEmpty() && !customer.gstNumber.isEmpty())
        addFact("tax.svg", customer.taxLabel, customer.gstNumber);
    addFact("payment_terms.svg", l10n::tr("credit_customer_payment_terms_label"),
            QString::number(customer.paymentTerms) + QLatin1Char(' ') + l10n::tr("credit_customer_days"));
    column->addStretch(1);
    // Read after the last row is added, since the size hint grows with each one. The height is
    // capped at the window's height less 48: a hint of 500 gives 504 in a window of 800, but 352
    // in one of 400, where the rest scrolls. Without a window the cap is 640.
    dialog->resize(dialog->width(), std::min(body->sizeHint().height() + 4, window ? window->height() - 48 : 640));
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

}   // namespace credit
