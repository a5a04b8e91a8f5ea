/*
 * Builds a modal dialog that asks for one price and hands it to a callback. Typed text passes
 * through PriceInputValidator at every edit, which strips foreign characters, and confirm then
 * parses what is left and decides whether it counts as a price. The validator lets through texts
 * that are not yet a price, such as an empty field or a lone point, so the check in confirm is the
 * one that guards the callback. The callback is held in m_onAddItem until the first valid
 * confirmation takes it out.
 */
#include "ordering_module/menu/view/widgets/change_item_price_dialog.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace menu {

// Rewrites the text in place and moves the cursor back by one for each dropped character that
// stood before it. Pasting to get "1a2" with the cursor at 2 gives "12" with the cursor at 1.
QValidator::State PriceInputValidator::validate(QString &input, int &pos) const
{
    static const QRegularExpression kept(QStringLiteral("[0-9.]"));
    static const QRegularExpression shape(QStringLiteral("^\\d*\\.?\\d*$"));
    QString filtered;
    int newPos = pos;
    for (int i = 0; i < input.size(); ++i) {
        if (kept.match(input.at(i)).hasMatch())
            filtered.append(input.at(i));
        else if (i < pos)
            --newPos;
    }
    input = filtered;
    pos = std::max(0, newPos);
    // Empty text has to be acceptable, or the field could not be cleared. "1.2.3" keeps all its
    // characters but fails the shape, so that edit is refused.
    if (input.isEmpty() || shape.match(input).hasMatch())
        return Acceptable;
    return Invalid;
}

QString ChangeItemPriceDialog::initialText(double price)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also gives an
    // empty field.
    if (!(price > 0))
        return QString();
    // The shortest text that reads back as the same number; 10 as "10.0".
    return QString::fromStdString(nlohmann::json(price).dump());
}

ChangeItemPriceDialog::ChangeItemPriceDialog(const QString &itemName, double initialPrice,
                                             std::function<void(double)> onAddItem, QWidget *parent)
    : QDialog(parent), m_onAddItem(std::move(onAddItem))
{
    setObjectName(QStringLiteral("changeItemPriceDialog"));
    setWindowTitle(l10n::tr("order_detail_update_price"));
    setMaximumWidth(400);
    auto *column = new QVBoxLayout(this);

    auto *titleRow = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(l10n::tr("order_detail_update_price"), this);
    title->setProperty("role", "dialogTitleBold");
    titles->addWidget(title);
    auto *name = new QLabel(this);
    name->setObjectName(QStringLiteral("itemName"));
    name->setProperty("role", "hint");
    name->setText(name->fontMetrics().elidedText(itemName, Qt::ElideRight, 320));
    name->setToolTip(itemName);
    titles->addWidget(name);
    titleRow->addLayout(titles, 1);
    m_closeButton = new QPushButton(QStringLiteral("✕"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFlat(true);
    // With auto-default off on both buttons, Enter in the price field does not press either of
    // them.
    m_closeButton->setAutoDefault(false);
    titleRow->addWidget(m_closeButton, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    const QString currency = AppPref::getShopCurrency().value_or(QString());
    column->addWidget(new QLabel(
        l10n::tr("order_detail_enter_new_price") + QStringLiteral(" (") + currency + QLatin1Char(')'), this));
    auto *field = new QFrame(this);
    field->setObjectName(QStringLiteral("priceFieldBox"));
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(8, 2, 8, 2);
    fieldRow->addWidget(new QLabel(currency, field));
    m_priceController = new QLineEdit(initialText(initialPrice), field);
    m_priceController->setObjectName(QStringLiteral("priceField"));
    m_priceController->setPlaceholderText(QStringLiteral("0.00"));
    m_priceController->setFrame(false);
    m_priceController->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The line edit is the validator's parent, so the two are destroyed together.
    m_priceController->setValidator(new PriceInputValidator(m_priceController));
    fieldRow->addWidget(m_priceController, 1);
    column->addWidget(field);

    m_addButton = new QPushButton(l10n::tr("order_detail_add_item"), this);
    m_addButton->setObjectName(QStringLiteral("addItemButton"));
    m_addButton->setAutoDefault(false);
    m_addButton->setMinimumHeight(theme::kFullWidthButtonHeight);
    m_addButton->setProperty("variant", "filledStrong");
    column->addWidget(m_addButton);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, &ChangeItemPriceDialog::confirm);
}

ChangeItemPriceDialog *ChangeItemPriceDialog::present(const QString &itemName, double initialPrice,
                                                      std::function<void(double)> onAddItem, QWidget *parent)
{
    auto *dialog = new ChangeItemPriceDialog(itemName, initialPrice, std::move(onAddItem),
                                             parent ? parent : navigatorKey().context());
    // The returned pointer is valid only until the dialog closes, so a caller must not keep it
    // beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // Returns at once without waiting for an answer; the price arrives later through the callback.
    dialog->open();
    return dialog;
}

void ChangeItemPriceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the price field on every show, so typing can start without a click.
    m_priceController->setFocus();
}

void ChangeItemPriceDialog::confirm()
{
    bool ok = false;
    const double price = m_priceController->text().toDouble(&ok);
    // An empty field or a lone "." fails to parse and "0.00" is not above 0; in each case the
    // dialog stays open for another try.
    if (!ok || !(price > 0))
        return;
    if (m_onAddItem) {
        // Once per confirmation, even if the callback closes things under us.
        std::function<void(double)> callback = std::move(m_onAddItem);
        // A moved-from std::function has no guaranteed value, so it is emptied explicitly. This
        // happens before the call, so a confirmation made from within the callback finds nothing
        // to run.
        m_onAddItem = nullptr;
        callback(price);
    }
    accept();
}

}   // namespace menu
