/*
 * Builds a dialog that sets the order's delivery charge. The presets are read from the preferences
 * once, during construction, and become chips above a field for a typed amount. A chip click and
 * applyTyped() end the same way: the value goes to the checkout, then accept() closes the dialog,
 * so an accepted result means a charge was handed over. The close button rejects and leaves the
 * checkout alone. The checkout is held by reference and must outlive the dialog.
 */
#include "ordering_module/checkout/view/widgets/apply_delivery_charge_widget.h"

#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Text that yields no number counts as 0.0, so callers have no failure case to handle.
double chargeValue(const QString &text)
{
    return textform::decimalOfText(text).value_or(0.0);
}

}   // namespace

ApplyDeliveryChargeWidget::ApplyDeliveryChargeWidget(CheckOutProvider &checkout, bool isMobile, QWidget *parent)
    : QDialog(parent), m_checkout(checkout),
      m_chargeList(manualDeliveryChargeChoices(AppPref::getManualDeliveryCharges()))
{
    setObjectName(QStringLiteral("applyDeliveryChargeDialog"));
    // Without a parent there is no width to measure, so no minimum is set. A parent 1000 pixels
    // wide gives 900 on mobile and 400 otherwise.
    if (parent)
        setMinimumWidth(int(parent->width() * (isMobile ? 0.9 : 0.4)));
    auto *column = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("order_detail_apply_delivery_charge"), this);
    title->setProperty("role", isMobile ? "dialogTitle" : "screenTitle");
    header->addWidget(title, 1);
    auto *close = new QPushButton(QStringLiteral("✕"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto *section = new QLabel(l10n::tr("order_detail_select_delivery_charge"), this);
    section->setProperty("role", "sectionText");
    section->setProperty("compact", isMobile);
    column->addWidget(section);

    const double current = checkout.order() ? checkout.order()->orderDetails.deliveryCharges : 0.0;
    auto *chips = new QGridLayout;
    for (int i = 0; i < m_chargeList.size(); ++i) {
        const QString text = m_chargeList.at(i);
        auto *chip = new QPushButton(text, this);
        chip->setObjectName(QStringLiteral("chargeChip"));
        chip->setCheckable(true);
        // The order test keeps a preset of 0 from looking chosen when there is no order, since
        // current is 0.0 then too. The margin absorbs rounding: 2.5 matches 2.504 but not 2.52.
        const bool selected = std::abs(chargeValue(text) - current) < 0.01 && checkout.order();
        chip->setChecked(selected);
        chip->setProperty("variant", "chargeChip");
        chip->setProperty("selected", selected);
        connect(chip, &QPushButton::clicked, this, [this, text] {
            m_checkout.applyManualDeliveryChargeValue(chargeValue(text));
            accept();
        });
        // Four chips to a row: index 5 lands in row 1, column 1.
        chips->addWidget(chip, i / 4, i % 4);
    }
    column->addLayout(chips);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    column->addWidget(new QLabel(l10n::tr("order_detail_custom_delivery_charge"), this));
    auto *typed = new QHBoxLayout;
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("customChargeField"));
    m_amount->setPlaceholderText(l10n::tr("order_detail_enter_amount"));
    // No sign can be typed, so the amount cannot be negative. An empty field or a lone point still
    // fits the pattern and is left to applyTyped().
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]*$")), m_amount));
    typed->addWidget(m_amount, 1);
    auto *apply = new QPushButton(l10n::tr("order_detail_apply"), this);
    apply->setObjectName(QStringLiteral("applyChargeButton"));
    connect(apply, &QPushButton::clicked, this, &ApplyDeliveryChargeWidget::applyTyped);
    typed->addWidget(apply);
    column->addLayout(typed);
}

void ApplyDeliveryChargeWidget::applyTyped()
{
    bool ok = false;
    const double value = m_amount->text().toDouble(&ok);
    // Nothing is applied and the dialog stays open for another try.
    if (!ok)
        return;
    m_checkout.applyManualDeliveryChargeValue(value);
    accept();
}
