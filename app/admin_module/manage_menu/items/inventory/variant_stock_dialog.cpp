/*
 * Edits the stock of one variant, and on request its prices, in a modal dialog, and puts the old
 * values back unless it is saved. The dialog works directly on the form's holders, so the entry
 * function copies their values before it builds the dialog. An accepted result marks the variant
 * as configured, and any other result writes the copies back. Inside the dialog, saving passes
 * through the error checks first, and the size is fitted again whenever the body's layout changes.
 */
#include "admin_module/manage_menu/items/inventory/variant_stock_dialog.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_controller.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"
#include "admin_module/manage_menu/items/inventory/inventory_controls.h"
#include "admin_module/manage_menu/items/inventory/variant_stock_panels.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"
#include "shared/theme/app_style.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace manageitem {

namespace {

constexpr int kVariantDialogMaxWidth = 860;
// Kept free on both sides, so it is taken off twice when the size is worked out.
constexpr int kVariantDialogEdge = 16;
// The stock of one variant with, on request, its prices and its own batch
// switches. It edits the holders in place: whoever opened it puts them
// back when it is not saved.
class VariantStockDialogView final : public QDialog {
public:
    // Empty prices leave out the pricing block and its checks. The stock is kept by reference and
    // is written to while the dialog is open, so it has to outlive the dialog.
    VariantStockDialogView(ItemFormController &form, const AssignedVariantModel &variant,
                           ItemInventoryController &stock, std::optional<VariantDraftFields> prices, bool showBatches,
                           QWidget *parent)
        : QDialog(parent), m_stock(stock), m_prices(prices)
    {
        setObjectName(QStringLiteral("variantStockDialog"));
        setModal(true);
        AppStyle::paintWhite(this);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(buildHeader(form, variant));
        column->addWidget(dialogparts::divider(this));

        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("variantStockBody"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The body follows the width of the scroll area, so it is never scrolled sideways and the
        // horizontal bar can stay off.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_body = new QWidget(scroll);
        auto *body = new QVBoxLayout(m_body);
        body->setContentsMargins(20, 16, 20, 16);
        body->setSpacing(16);
        if (m_prices)
            body->addWidget(buildPricing(*m_prices));
        body->addWidget(new InventoryStockFields(form, stock, m_body));
        // The note and the conversion card are always built, then shown or hidden as the stock
        // changes. Their places in the column stay fixed that way.
        m_savedNote = new InventoryHelperText(l10n::tr("managemenu_saved_stock_note"), m_body);
        body->addWidget(m_savedNote);
        m_conversion = new InventoryConversionSummary(stock, m_body);
        body->addWidget(m_conversion);
        if (showBatches)
            body->addWidget(new BatchExpiryCard(stock, m_body));
        // Takes up spare height, so the parts stay together at the top when the body is taller
        // than they need.
        body->addStretch(1);
        scroll->setWidget(m_body);
        // Parts that appear later (helper lines, the conversion card) let
        // the dialog grow up to its limit.
        m_body->installEventFilter(this);
        column->addWidget(scroll, 1);
        column->addWidget(dialogparts::divider(this));
        column->addWidget(buildFooter());

        connect(&stock, &ItemInventoryController::changed, this, &VariantStockDialogView::followScope);
        // Sets the first visibility, as the signal reports later changes only. It uses the note
        // and the conversion card, so it must come after both are built.
        followScope();
    }

protected:
    // Makes the first fit. The event filter ignores layout requests while the dialog is hidden, so
    // those made during construction do not resize it.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        fitToHost();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the body has taken its new layout.
        if (watched == m_body && event->type() == QEvent::LayoutRequest && isVisible())
            QTimer::singleShot(0, this, [this] { fitToHost(); });
        // The layout request is only observed here; the base class still decides whether the event
        // goes on to the body.
        return QDialog::eventFilter(watched, event);
    }

private:
    QWidget *buildHeader(const ItemFormController &form, const AssignedVariantModel &variant)
    {
        auto *header = new QWidget(this);
        auto *line = new QHBoxLayout(header);
        line->setContentsMargins(20, 14, 16, 12);
        line->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new ElidedLabel(l10n::ManageMenuKeys().stockForVariant(variant.sizeName), header);
        title->setObjectName(QStringLiteral("variantStockDialogTitle"));
        AppTextStyles::semiBold(17, Qt::black).applyTo(title);
        texts->addWidget(title);
        // The name is read once, when the dialog is built. If only blanks were typed, the second
        // line is left out.
        const QString itemName = form.nameText().trimmed();
        if (!itemName.isEmpty()) {
            auto *item = new ElidedLabel(itemName, header);
            AppTextStyles::body(12, QColor::fromRgba(variantlook::kMutedText)).applyTo(item);
            texts->addWidget(item);
        }
        line->addLayout(texts, 1);
        auto *close = new QToolButton(header);
        close->setObjectName(QStringLiteral("variantStockClose"));
        close->setProperty("variant", "closeFilled");
        close->setText(QStringLiteral("✕"));
        close->setFixedSize(28, 28);
        close->setCursor(Qt::PointingHandCursor);
        close->setAccessibleName(l10n::tr("managemenu_cancel"));
        // Counts as a cancel: the result is a rejection, so the old values are put back as they
        // are for the footer's button.
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        line->addWidget(close, 0, Qt::AlignTop);
        return header;
    }

    // The fields are bound to the form's own price texts and not to copies, which is why a
    // rejected dialog needs the old texts written back.
    QWidget *buildPricing(const VariantDraftFields &prices)
    {
        auto *pricing = new QWidget(m_body);
        auto *column = new QVBoxLayout(pricing);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto *heading = new QLabel(l10n::tr("managemenu_pricing"), pricing);
        AppTextStyles::semiBold(14, Qt::black).applyTo(heading);
        column->addWidget(heading);
        // With 16 between columns the two fields sit side by side from a width of 416 (200 + 16 +
        // 200) and stack below that.
        auto *grid = new InventoryResponsiveGrid(4, 200, pricing);
        auto *price = new InventoryTextField(*prices.price, l10n::tr("managemenu_selling_price") + QLatin1Char('*'),
                                             InventoryTextField::Kind::number, grid);
        price->setHint(QStringLiteral("0"));
        price->setObjectName(QStringLiteral("variantPriceField"));
        grid->addWidget(price);
        auto *original = new InventoryTextField(*prices.originalPrice, l10n::tr("managemenu_original_price"),
                                                InventoryTextField::Kind::number, grid);
        original->setHint(QStringLiteral("0"));
        original->setObjectName(QStringLiteral("variantOriginalPriceField"));
        grid->addWidget(original);
        column->addWidget(grid);
        return pricing;
    }

    QWidget *buildFooter()
    {
        auto *footer = new QWidget(this);
        auto *line = new QHBoxLayout(footer);
        line->setContentsMargins(20, 12, 20, 16);
        line->setSpacing(12);
        managemenu::ManageMenuButton::Look cancelLook;
        cancelLook.outlined = true;
        cancelLook.textColor = Qt::black;
        cancelLook.borderColor = QColor::fromRgba(variantlook::kLightOutline);
        cancelLook.fullWidth = true;
        auto *cancel = new managemenu::ManageMenuButton(l10n::tr("managemenu_cancel"), {}, cancelLook, footer);
        cancel->setObjectName(QStringLiteral("variantStockCancel"));
        managemenu::ManageMenuButton::Look saveLook;
        saveLook.fullWidth = true;
        auto *save = new managemenu::ManageMenuButton(l10n::tr("managemenu_save"), {}, saveLook, footer);
        save->setObjectName(QStringLiteral("variantStockSave"));
        // Enter in a field saves nothing by surprise.
        cancel->setAutoDefault(false);
        save->setAutoDefault(false);
        line->addWidget(cancel, 1);
        line->addWidget(save, 1);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // Save does not accept directly as cancel rejects directly: the values have to pass the
        // checks first.
        connect(save, &QPushButton::clicked, this, [this] { trySave(); });
        return footer;
    }

    // Runs on every change of the stock, so the conversion card appears once both of its sides
    // apply and goes again when one drops out.
    void followScope()
    {
        m_conversion->setVisible(m_stock.purchaseApplies() && m_stock.sellingApplies());
        m_savedNote->setVisible(m_stock.hasSavedStock());
    }

    // Shows one error at a time, in the order selling price, original price, stock. On an error
    // the dialog stays open with everything typed still in place. Without price fields only the
    // stock is checked, so nobody is stopped by a value this dialog does not show.
    void trySave()
    {
        std::optional<QString> error;
        if (m_prices) {
            error = m_prices->priceError();
            if (!error)
                error = m_prices->originalPriceError();
        }
        if (!error)
            error = m_stock.stockError();
        if (error) {
            CustomToast::showFailedCustomToast(*error);
            return;
        }
        accept();
    }

    // At most 860 wide and 90 % of the window's height, 16 from its edges,
    // no taller than the content needs.
    void fitToHost()
    {
        const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
        QRect area = host ? host->geometry() : QRect();
        // Without a parent window, or with one that has no area, the free area of the screen sets
        // the limits.
        if (area.isEmpty() && screen())
            area = screen()->availableGeometry();
        // For a window of 1200 by 800 the width is 860, as 1168 would be allowed, and the height
        // limit is 720, as 90 % is less than 768. At a height of 300 the edges decide instead: 268
        // against 270. Neither value goes below 200.
        const int width = qMax(200, qMin(kVariantDialogMaxWidth, area.width() - 2 * kVariantDialogEdge));
        const int tallest = qMax(200, qMin(int(area.height() * 0.9), area.height() - 2 * kVariantDialogEdge));
        // Measured beside a scroll bar: no bar is needed once it fits.
        const int bodyWidth = width - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Wrapped texts make the height depend on the width, so the body is asked for its height
        // at the width it will really get. Its minimum is the lower bound.
        const int bodyHeight =
            qMax(m_body->hasHeightForWidth() ? m_body->heightForWidth(bodyWidth) : m_body->sizeHint().height(),
                 m_body->minimumSizeHint().height());
        int wanted = bodyHeight;
        // Adds the header, the dividers and the footer. The scroll area is skipped, because its
        // content is already counted in the body height and its own hint would count it twice.
        for (int index = 0; index < layout()->count(); ++index) {
            QWidget *part = layout()->itemAt(index)->widget();
            if (part && !qobject_cast<QScrollArea *>(part))
                wanted += qMax(part->sizeHint().height(), part->minimumHeight());
        }
        const QSize size(width, qMin(tallest, wanted));
        // Resizing can cause new layout requests, which come back here through the event filter.
        // Stopping when size and limit already match keeps that from going round forever.
        if (size == this->size() && maximumHeight() == tallest)
            return;
        setFixedWidth(width);
        // Set before the resize, because an older and lower limit would otherwise cut the new
        // height.
        setMaximumHeight(tallest);
        resize(size);
        // A changed height would leave the dialog off centre, so it is centred over the window
        // again after each resize. Without a parent window its position is left alone.
        if (host)
            move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    ItemInventoryController &m_stock;
    // Empty when the dialog shows no prices; the save check then skips both price errors.
    std::optional<VariantDraftFields> m_prices;
    QWidget *m_body = nullptr;
    QWidget *m_savedNote = nullptr;
    QWidget *m_conversion = nullptr;
};

}   // namespace

// The form comes as a guarded pointer and the variant by value, because the coroutine is suspended
// while the dialog is open and the caller's own objects may be gone by then. The parent is used
// only before the wait.
QCoro::Task<> showVariantStockDialog(QWidget *parent, QPointer<ItemFormController> form, AssignedVariantModel variant,
                                     bool editsPrice, bool asksBatchTracking)
{
    if (!form)
        co_return;
    const int sizeId = variant.sizeId;
    ItemVariantsController &variants = form->variants();
    const VariantDraftFields fields = variants.fieldsOf(sizeId);
    // Only a listed variant has typed values and stock here.
    if (!fields.price)
        co_return;
    ItemInventoryController &stock = variants.inventoryFor(sizeId, &form->inventory());
    // The copies have to be taken before the dialog exists, since its fields change the holders
    // themselves and not a draft.
    const ItemInventorySettings before = stock.snapshot();
    const QString priceBefore = fields.price->text();
    const QString originalBefore = fields.originalPrice->text();
    // The reference and the plain pointers above may point to nothing after the wait, for instance
    // when the form closes. These guards become empty in that case and are the ones to use from
    // then on.
    QPointer<ItemInventoryController> heldStock(&stock);
    QPointer<FormText> price(fields.price);
    QPointer<FormText> original(fields.originalPrice);
    // Stock already held by the server keeps its batches as they are.
    const bool showBatches = asksBatchTracking && !stock.hasSavedStock();
    QWidget *host = parent ? parent->window() : nullptr;
    // The prices are handed over only if they may be edited, although their old texts are kept in
    // both cases.
    auto *dialog = new VariantStockDialogView(*form, variant, stock,
                                              editsPrice ? std::optional<VariantDraftFields>(fields) : std::nullopt,
                                              showBatches, host);
    auto running = runDialog(dialog);
    const int result = co_await std::move(running);
    if (result == QDialog::Accepted) {
        // Both the form and the variant's entry are looked up again, because either may have gone
        // while the dialog was open. A variant that is no longer listed is not marked.
        if (form && form->variants().fieldsOf(sizeId).price)
            form->variants().markConfigured(sizeId);
        co_return;
    }
    // The variant's stock stays in the holder, as it was before.
    if (heldStock)
        heldStock->seed(before);
    if (price)
        price->setText(priceBefore);
    if (original)
        original->setText(originalBefore);
}

}   // namespace manageitem
