/*
 * Shows a modal dialog that divides an item's opening stock among batches and writes the batches
 * back to the stock when they are saved. showBatchExpiryDialog builds an editor from the stock,
 * hands it to the dialog and waits for the answer. The dialog keeps one card per editor row,
 * matched by the row's key. The editor's changed signal first brings the cards in line with the
 * rows and then refreshes them; assignedChanged just refreshes. The editor addresses rows by
 * index, so code that runs later looks the index up again from the key.
 */
#include "admin_module/manage_menu/items/inventory/batch_dialog.h"

#include "admin_module/manage_menu/items/form/batch_editor_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/inventory/batch_widgets.h"
#include "admin_module/manage_menu/items/inventory/inventory_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "core/utils/date_text.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace manageitem {

namespace {

constexpr int kBatchDialogMaxWidth = 820;
constexpr double kBatchDialogHeightShare = 0.9;
// Sums of doubles seldom cancel exactly: 0.3 - 0.1 - 0.2 leaves about -0.00000000000000003, which
// has to count as nothing left.
constexpr double kBatchTolerance = 0.000000001;
constexpr QRgb kBatchLightOutline = 0xFFC7C7C8;
constexpr QRgb kBatchErrorTint = 0xFFFDECEA;
constexpr QRgb kBatchStripTint = 0xFFF7F8FA;

QString batchQuantityText(double value, const QString &unit)
{
    return ItemInventoryController::formatQuantity(value) + u' ' + unit;
}

// A key stays with its card while the row's index can shift as rows come and go. The result is -1
// when no row has the key, and callers must test for that before using it as an index.
int rowIndexOfKey(const BatchEditorController &editor, int key)
{
    const QList<BatchDraft> &rows = editor.rows();
    for (int index = 0; index < rows.size(); ++index) {
        if (rows.at(index).key == key)
            return index;
    }
    return -1;
}

BatchTileStatus::Tone remainingTone(double remaining)
{
    // Tested before the sign, so a rounding remainder on either side of zero is still green. After
    // that, 2 left gives amber and 2 too many gives red.
    if (std::fabs(remaining) < kBatchTolerance)
        return BatchTileStatus::Tone::green;
    return remaining > 0 ? BatchTileStatus::Tone::amber : BatchTileStatus::Tone::red;
}

QPixmap tintedPixmap(const QIcon &icon, const QColor &color, int size)
{
    QPixmap picture = icon.pixmap(size, size);
    QPainter painter(&picture);
    // Keeps the icon's transparency and replaces its colour, so the fill below paints the shape
    // and not the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
    return picture;
}

QPixmap calendarPixmap(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = theme::color(theme::kGrey500);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(Qt::NoBrush);
    // At size 18 the page runs from 1.5 to 16.5 across and from 3 to 16.5 down. That leaves room
    // for half the 1.5 pen on each side, so the outline is not cut off.
    const QRectF page(1.5, 3, size - 3, size - 4.5);
    painter.drawRoundedRect(page, 2, 2);
    painter.drawLine(QPointF(page.left(), page.top() + 4), QPointF(page.right(), page.top() + 4));
    painter.drawLine(QPointF(size * 0.33, 1), QPointF(size * 0.33, 5));
    painter.drawLine(QPointF(size * 0.67, 1), QPointF(size * 0.67, 5));
    return picture;
}

// The toolkit's calendar, held to the field's first and last date.
class BatchDatePicker : public QDialog {
public:
    BatchDatePicker(const QDate &first, const QDate &last, const QDate &initial, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("batchDatePicker"));
        setModal(true);
        auto *column = new QVBoxLayout(this);
        m_calendar = new QCalendarWidget(this);
        m_calendar->setMinimumDate(first);
        m_calendar->setMaximumDate(last);
        // The caller has already clamped this date to the two limits set above.
        m_calendar->setSelectedDate(initial);
        column->addWidget(m_calendar);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // A double click or Enter on a day closes the dialog as OK does.
        connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
        column->addWidget(buttons);
    }

    QCalendarWidget *calendar() const { return m_calendar; }
    std::optional<QDate> picked() const
    {
        // The calendar has a selected day even when the user cancels, so the dialog's result
        // decides whether it counts.
        return result() == QDialog::Accepted ? std::optional<QDate>(m_calendar->selectedDate()) : std::nullopt;
    }

private:
    QCalendarWidget *m_calendar;
};

// Opens the picker for one date of the row with `key`; a picked date goes to
// that row if it is still there.
QCoro::Task<> pickBatchRowDate(QPointer<QWidget> parent, QPointer<BatchEditorController> editor, int key, bool expiry)
{
    // The arguments are held by value, so they live on in the coroutine while the picker is open,
    // and the QPointers turn null if their objects go meanwhile.
    if (!editor)
        co_return;
    int index = rowIndexOfKey(*editor, key);
    if (index < 0)
        co_return;
    // This reference is used before the wait alone. Rows may be added or removed while the picker
    // is open, which is why the index is looked up afresh afterwards.
    const BatchDraft &row = editor->rows().at(index);
    const QDate today = editor->today();
    // With today at 10 May 2025, an expiry date can run from that day to 1 January 2055, and a
    // purchase date from 1 January 2000 to that day.
    const QDate first = expiry ? today : QDate(2000, 1, 1);
    const QDate last = expiry ? QDate(today.year() + 30, 1, 1) : today;
    QDate initial = expiry ? row.expiryDate.value_or(today) : row.purchaseDate;
    // Has to come before the clamp: an invalid QDate sorts below the valid ones, so an unset
    // purchase date would open on 1 January 2000 instead of today.
    if (!initial.isValid())
        initial = today;
    // An expiry date that has already passed opens the picker on today. The row itself keeps its
    // old date unless a new one is picked.
    initial = std::clamp(initial, first, last);
    auto *picker = new BatchDatePicker(first, last, initial, parent);
    auto asking = askDialog(picker, [](const BatchDatePicker &closed) { return closed.picked(); });
    const std::optional<QDate> picked = co_await std::move(asking);
    if (!picked || !editor)
        co_return;
    index = rowIndexOfKey(*editor, key);
    if (index < 0)
        co_return;
    if (expiry)
        editor->setExpiryDate(index, *picked);
    else
        editor->setPurchaseDate(index, *picked);
}

// A date in a field outline with a calendar mark; a tap or the space key
// asks for a date.
class BatchDateBox : public QLineEdit {
public:
    BatchDateBox(std::function<void()> onPick, QWidget *parent) : QLineEdit(parent), m_onPick(std::move(onPick))
    {
        // Typing is shut out, so the text comes from the field's display method alone. The box
        // still takes the focus, which lets the keyboard open the picker.
        setReadOnly(true);
        setMinimumHeight(42);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        QFont face = font();
        face.setPixelSize(15);
        face.setWeight(QFont::Medium);
        setFont(face);
        m_icon = new QLabel(this);
        m_icon->setPixmap(calendarPixmap(18));
        // Clicks on the mark land on the box beneath, so they open the picker too.
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        setTextMargins(0, 0, 24, 0);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        m_icon->adjustSize();
        // In a box 200 wide and 42 high, an 18 by 18 mark sits at x 172 and y 12. It is placed
        // again on each resize because no layout manages it.
        m_icon->move(width() - 10 - m_icon->width(), (height() - m_icon->height()) / 2);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        // Releasing the button outside the box cancels the click, as on a push button. The last
        // test matters because calling an empty std::function throws.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPick)
            m_onPick();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter opens the picker as the space key does, and returning without the base call keeps
        // the key from travelling on to the dialog.
        if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && m_onPick) {
            m_onPick();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void()> m_onPick;
    QLabel *m_icon;
};

// A labelled date of a batch row with its error line.
class BatchDateField : public QWidget {
public:
    BatchDateField(const QString &label, const QString &name, std::function<void()> onPick, QWidget *parent)
        : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto *caption = new QLabel(label, this);
        caption->setProperty("role", "itemFieldLabel");
        column->addWidget(caption);
        m_box = new BatchDateBox(std::move(onPick), this);
        m_box->setObjectName(name);
        m_box->setAccessibleName(label);
        column->addWidget(m_box);
        m_error = new QLabel(this);
        m_error->setProperty("role", "itemFieldError");
        m_error->setWordWrap(true);
        m_error->hide();
        column->addWidget(m_error);
    }

    void display(const std::optional<QDate> &date, const std::optional<QString> &error)
    {
        // A missing date and an invalid one both show as blank.
        const QString text = date && date->isValid()
                                 ? DateText::format(QDateTime(*date, QTime()), QStringLiteral("dd MMM yyyy"))
                                 : QString();
        if (m_box->text() != text)
            m_box->setText(text);
        if (m_error->text() != error.value_or(QString()))
            m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
        // An unset property reads as false, so a field that has had no error is not restyled on
        // its first refresh.
        if (m_box->property("invalid").toBool() != error.has_value())
            AppStyle::setLook(m_box, "invalid", error.has_value());
    }

private:
    QLineEdit *m_box;
    QLabel *m_error;
};

// One row of the dialog: its strip with the number and quantity, the fields
// and the fill-remaining button.
class BatchRowCard : public InventoryCardFrame {
public:
    // Binds the fields to the row's own text objects but stores just the key of the row, because
    // the editor's list can change after this call. Later steps find the row again through
    // rowIndexOfKey and do nothing when it has gone.
    BatchRowCard(BatchEditorController &editor, const BatchDraft &row, QWidget *parent)
        : InventoryCardFrame(parent), m_editor(&editor), m_key(row.key)
    {
        setObjectName(QStringLiteral("batchCard_%1").arg(row.key));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 12);
        column->setSpacing(12);

        m_strip = new InventoryCardFrame(this);
        auto *stripRow = new QHBoxLayout(m_strip);
        stripRow->setContentsMargins(14, 8, 8, 8);
        stripRow->setSpacing(8);
        m_stripText = new ElidedLabel(m_strip);
        m_stripText->setObjectName(QStringLiteral("batchCardStrip"));
        AppTextStyles::semiBold(13).applyTo(m_stripText);
        stripRow->addWidget(m_stripText, 1);
        m_remove = new QToolButton(m_strip);
        m_remove->setObjectName(QStringLiteral("removeBatchButton"));
        m_remove->setProperty("variant", "symbol");
        m_remove->setAutoRaise(true);
        m_remove->setIcon(managemenu::lineIcon(managemenu::LineIcon::bin, theme::color(theme::kFailureRed), 18));
        m_remove->setToolTip(l10n::tr("managemenu_remove_batch"));
        m_remove->setAccessibleName(l10n::tr("managemenu_remove_batch"));
        m_remove->setCursor(Qt::PointingHandCursor);
        stripRow->addWidget(m_remove);
        column->addWidget(m_strip);
        connect(m_remove, &QToolButton::clicked, this, [this] {
            // The card goes with its row: leave the slot first.
            QPointer<BatchEditorController> editor = m_editor;
            const int key = m_key;
            // The lambda holds copies of the editor pointer and the key, not the card, since the
            // card may be deleted by the time it runs. The index is looked up at that moment too,
            // as other rows may have moved.
            QMetaObject::invokeMethod(
                editor,
                [editor, key] {
                    if (!editor)
                        return;
                    const int index = rowIndexOfKey(*editor, key);
                    if (index >= 0)
                        editor->removeBatch(index);
                },
                Qt::QueuedConnection);
        });

        auto *body = new QWidget(this);
        auto *bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(13, 0, 13, 0);
        bodyColumn->setSpacing(6);
        auto *grid = new InventoryResponsiveGrid(3, 170, body);
        const QString unit = editor.unitLabel();
        m_number = new InventoryTextField(*row.number, inventoryRequiredLabel("managemenu_batch_number"),
                                          InventoryTextField::Kind::code, grid);
        m_number->setHint(QStringLiteral("B-001"));
        m_number->lineEdit()->setObjectName(QStringLiteral("batchNumberField"));
        grid->addWidget(m_number);
        m_quantity = new InventoryTextField(*row.quantity, inventoryRequiredLabel("managemenu_quantity"),
                                            InventoryTextField::Kind::number, grid);
        m_quantity->setHint(QStringLiteral("0"));
        m_quantity->setSuffix(unit);
        m_quantity->lineEdit()->setObjectName(QStringLiteral("batchQuantityField"));
        grid->addWidget(m_quantity);
        QPointer<QWidget> host(this);
        QPointer<BatchEditorController> held(&editor);
        const int key = m_key;
        m_purchaseDate = new BatchDateField(
            inventoryRequiredLabel("managemenu_purchase_date"), QStringLiteral("batchPurchaseDate"),
            [host, held, key] {
                // The picker belongs to the dialog window and not to the card, so removing the row
                // does not destroy an open picker. The returned task is dropped while the
                // coroutine runs on, which works because the coroutine holds its own copies of the
                // arguments.
                auto picking = pickBatchRowDate(host ? QPointer<QWidget>(host->window()) : host, held, key, false);
                Q_UNUSED(picking);
            },
            grid);
        grid->addWidget(m_purchaseDate);
        m_cost = new InventoryTextField(*row.cost, l10n::tr("managemenu_purchase_cost"),
                                        InventoryTextField::Kind::number, grid);
        m_cost->setHint(QStringLiteral("0.00"));
        m_cost->setPrefix(inventoryCurrencyPrefix());
        m_cost->setSuffix(QStringLiteral("/ ") + unit);
        m_cost->lineEdit()->setObjectName(QStringLiteral("batchCostField"));
        grid->addWidget(m_cost);
        if (editor.requireExpiry()) {
            m_expiryDate = new BatchDateField(
                inventoryRequiredLabel("managemenu_expiry_date"), QStringLiteral("batchExpiryDate"),
                [host, held, key] {
                    auto picking = pickBatchRowDate(host ? QPointer<QWidget>(host->window()) : host, held, key, true);
                    Q_UNUSED(picking);
                },
                grid);
            grid->addWidget(m_expiryDate);
        }
        bodyColumn->addWidget(grid);
        m_fill = new QPushButton(body);
        m_fill->setObjectName(QStringLiteral("fillRemainingButton"));
        m_fill->setProperty("variant", "link");
        // Push buttons in a dialog are auto-default, so Enter in a batch field could otherwise
        // press this one.
        m_fill->setAutoDefault(false);
        m_fill->setIcon(tintedPixmap(managemenu::plusIcon(), theme::color(theme::kBrandTeal), 14));
        m_fill->setCursor(Qt::PointingHandCursor);
        connect(m_fill, &QPushButton::clicked, this, [this] {
            if (!m_editor)
                return;
            const int index = rowIndexOfKey(*m_editor, m_key);
            if (index >= 0)
                m_editor->fillRemaining(index);
        });
        bodyColumn->addWidget(m_fill, 0, Qt::AlignLeft);
        column->addWidget(body);

        // The strip follows typing even while the editor stays quiet.
        connect(row.number, &FormText::textChanged, this, [this] { refreshStrip(); });
        connect(row.quantity, &FormText::textChanged, this, [this] { refreshStrip(); });
    }

    int key() const { return m_key; }

    void refresh(const std::optional<BatchRowErrors> &errors)
    {
        if (!m_editor)
            return;
        const int index = rowIndexOfKey(*m_editor, m_key);
        if (index < 0)
            return;
        const BatchDraft &row = m_editor->rows().at(index);
        // A lone batch holds the whole stock, as its strip says, so its quantity field and remove
        // button are hidden until there is a second row.
        const bool several = m_editor->rows().size() > 1;
        refreshStrip();
        m_remove->setVisible(several);
        m_quantity->setVisible(several);
        const double remaining = m_editor->remaining();
        // Hidden when the stock is fully assigned or over-assigned, and also for a mere rounding
        // remainder. The text below is set regardless, so it is current when the button appears.
        m_fill->setVisible(several && remaining > kBatchTolerance);
        m_fill->setText(l10n::ManageMenuKeys().addRemaining(batchQuantityText(remaining, m_editor->unitLabel())));
        m_number->setError(errors ? errors->number : std::nullopt);
        m_quantity->setError(errors ? errors->quantity : std::nullopt);
        m_cost->setError(errors ? errors->cost : std::nullopt);
        m_purchaseDate->display(row.purchaseDate, errors ? errors->purchaseDate : std::nullopt);
        if (m_expiryDate)
            m_expiryDate->display(row.expiryDate, errors ? errors->expiryDate : std::nullopt);
        const QColor red = theme::color(theme::kFailureRed);
        // An error entry for the row turns the whole card red, with an outline of 1.5 instead of
        // 1, whichever field is at fault.
        setColors(theme::color(theme::kWhite), errors ? red : theme::color(theme::kGrey300), errors ? 1.5 : 1);
        const QColor strip = theme::color(errors ? kBatchErrorTint : kBatchStripTint);
        m_strip->setColors(strip, strip);
    }

private:
    void refreshStrip()
    {
        if (!m_editor)
            return;
        const int index = rowIndexOfKey(*m_editor, m_key);
        if (index < 0)
            return;
        const BatchDraft &row = m_editor->rows().at(index);
        const l10n::ManageMenuKeys keys;
        const QString number = row.number->trimmed();
        QString text = number.isEmpty() ? keys.batchNumbered(QString::number(index + 1)) : number;
        text += QStringLiteral("  ·  ");
        const QString unit = m_editor->unitLabel();
        // With several rows the strip shows the row's own quantity. A single row shows the total
        // stock instead, since its quantity field is hidden.
        if (m_editor->rows().size() > 1)
            text += batchQuantityText(m_editor->quantityOf(index), unit);
        else
            text += keys.allStockInBatch(batchQuantityText(m_editor->totalStock(), unit));
        if (m_stripText->text() != text)
            m_stripText->setText(text);
    }

    // Not owned: the dialog holds the editor, and the card tests this pointer before use.
    QPointer<BatchEditorController> m_editor;
    int m_key;
    InventoryCardFrame *m_strip;
    QLabel *m_stripText;
    QToolButton *m_remove;
    InventoryTextField *m_number;
    InventoryTextField *m_quantity;
    InventoryTextField *m_cost;
    BatchDateField *m_purchaseDate;
    // Stays null when the editor does not require expiry dates, so it must be tested before use.
    BatchDateField *m_expiryDate = nullptr;
    QPushButton *m_fill;
};

// Opening stock, assigned and left, with a bar of the assigned share.
class BatchStockBar : public QWidget {
public:
    explicit BatchStockBar(QWidget *parent) : QWidget(parent) { setFixedHeight(6); }

    // Takes a fraction from 0 to 1, which the caller has to clamp because painting does not. A
    // repaint is requested only if the share or the colour differs from the last one.
    void setShare(double share, const QColor &tone)
    {
        if (share == m_share && tone == m_tone)
            return;
        m_share = share;
        m_tone = tone;
        update();
    }
    double share() const { return m_share; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(theme::kGrey300));
        const double radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // Stops after the grey track when nothing is assigned.
        if (m_share <= 0)
            return;
        painter.setBrush(m_tone);
        // Painted over the track from the left: a share of 0.25 on a bar 400 wide covers 100.
        painter.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), radius, radius);
    }

private:
    double m_share = 0;
    QColor m_tone;
};

// The error line above the buttons, read out when it changes.
class BatchErrorBanner : public InventoryCardFrame {
public:
    explicit BatchErrorBanner(QWidget *parent) : InventoryCardFrame(parent)
    {
        setObjectName(QStringLiteral("batchErrorBanner"));
        const QColor red = theme::color(theme::kFailureRed);
        setColors(theme::color(kBatchErrorTint), red);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        auto *icon = new QLabel(this);
        icon->setPixmap(dialogparts::tintedIcon(style(), QStyle::SP_MessageBoxWarning, red, 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        m_message = new QLabel(this);
        m_message->setObjectName(QStringLiteral("batchErrorMessage"));
        m_message->setWordWrap(true);
        AppTextStyles::body(13, red).applyTo(m_message);
        row->addWidget(m_message, 1);
        // Starts hidden, and showMessage reveals it once there is something to say.
        hide();
    }

    void showMessage(const std::optional<QString> &message)
    {
        setVisible(message.has_value());
        // The dialog calls this on each refresh, so an unchanged text must not be announced again.
        // The old text also stays while the banner is hidden, so the same message coming back is
        // shown without being read out.
        if (!message || m_message->text() == *message)
            return;
        m_message->setText(*message);
        m_message->setAccessibleName(*message);
        // Sent after the text and the accessible name are set, so a screen reader that answers the
        // alert finds the new message.
        QAccessibleEvent event(m_message, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
    QString message() const { return m_message->text(); }

private:
    QLabel *m_message;
};

// Owns the editor and shows its rows as cards between a stock summary and a footer. Buttons and
// fields act on the editor, and the display follows its signals. The saved batches are filled by a
// successful save alone, so closing the dialog in another way leaves them empty.
class BatchExpiryDialog : public QDialog {
public:
    BatchExpiryDialog(std::unique_ptr<BatchEditorController> editor, const QString &title, bool phone, int width,
                      int maxHeight, QWidget *parent)
        : QDialog(parent), m_editor(std::move(editor)), m_maxHeight(maxHeight)
    {
        setObjectName(QStringLiteral("batchExpiryDialog"));
        setModal(true);
        setWindowTitle(l10n::tr("managemenu_manage_batch_and_expiry"));
        // The width is settled once, which leaves fitHeight just the height to work out.
        setFixedWidth(width);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_content = new QWidget(this);
        outer->addWidget(m_content);
        m_column = new QVBoxLayout(m_content);
        const int inset = phone ? 14 : 20;
        m_column->setContentsMargins(inset, 16, inset, 16);
        m_column->setSpacing(12);

        // Header.
        auto *header = new QHBoxLayout;
        header->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *heading = new QLabel(l10n::tr("managemenu_manage_batch_and_expiry"), m_content);
        AppTextStyles::semiBold(phone ? 16 : 18).applyTo(heading);
        heading->setWordWrap(true);
        texts->addWidget(heading);
        auto *subtitle = new ElidedLabel(title, m_content);
        subtitle->setObjectName(QStringLiteral("batchDialogSubtitle"));
        subtitle->setProperty("role", "itemOptionText");
        texts->addWidget(subtitle);
        header->addLayout(texts, 1);
        QToolButton *close = dialogparts::circleCloseButton(m_content);
        close->setAccessibleName(l10n::tr("managemenu_cancel"));
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        header->addWidget(close, 0, Qt::AlignTop);
        m_column->addLayout(header);

        // Stock summary.
        auto *summary = new QWidget(m_content);
        auto *summaryColumn = new QVBoxLayout(summary);
        summaryColumn->setContentsMargins(0, 0, 0, 0);
        summaryColumn->setSpacing(8);
        auto *figures = new QWidget(summary);
        // Must be installed before the calls below, because figure() adds its entry through the
        // parent's layout.
        new WrapLayout(20, 6, figures);
        m_total = figure(figures, "managemenu_opening_stock", QStringLiteral("batchTotalFigure"));
        m_assigned = figure(figures, "managemenu_assigned", QStringLiteral("batchAssignedFigure"));
        m_left = figure(figures, "managemenu_left", QStringLiteral("batchLeftFigure"));
        summaryColumn->addWidget(figures);
        m_bar = new BatchStockBar(summary);
        m_bar->setObjectName(QStringLiteral("batchStockBar"));
        summaryColumn->addWidget(m_bar);
        m_column->addWidget(summary);

        // The rows.
        m_scroll = new QScrollArea(m_content);
        m_scroll->setObjectName(QStringLiteral("batchRowsScroll"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_rows = new QWidget(m_scroll);
        m_rowsColumn = new QVBoxLayout(m_rows);
        m_rowsColumn->setContentsMargins(0, 0, 0, 0);
        m_rowsColumn->setSpacing(12);
        // Takes up spare height below the cards so they stay at the top. reconcile inserts cards
        // from index 0, which keeps this stretch last.
        m_rowsColumn->addStretch(1);
        m_scroll->setWidget(m_rows);
        m_column->addWidget(m_scroll, 1);

        // Footer.
        m_banner = new BatchErrorBanner(m_content);
        m_column->addWidget(m_banner);
        m_column->addWidget(footer(phone));

        // The order matters: refresh walks the cards, so new rows need theirs first, and the
        // height is measured after texts and visibility are set. When the rows are unchanged the
        // dialog keeps its size.
        connect(m_editor.get(), &BatchEditorController::changed, this, [this] {
            const bool reordered = reconcile();
            refresh();
            if (reordered)
                fitHeight();
        });
        connect(m_editor.get(), &BatchEditorController::assignedChanged, this, &BatchExpiryDialog::refresh);
        // Connecting raises no signal, so the first pass over the editor's rows is made by hand.
        reconcile();
        refresh();
        fitHeight();
    }

    // The editor is a member, and members are destroyed before QDialog deletes its child widgets.
    // Left to that order, the cards would outlive the texts they use.
    ~BatchExpiryDialog() override
    {
        // The fields hold the editor's texts: they go first.
        delete m_content;
        m_content = nullptr;
    }

    const std::optional<QList<InventoryBatch>> &saved() const { return m_saved; }

private:
    // Puts caption and value into one entry, so the two wrap to the next line together, and
    // returns the value label for refresh to fill.
    QLabel *figure(QWidget *figures, const char *key, const QString &name)
    {
        auto *entry = new QWidget(figures);
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *caption = new QLabel(l10n::tr(key) + QStringLiteral(": "), entry);
        caption->setProperty("role", "itemFieldLabel");
        row->addWidget(caption);
        auto *value = new QLabel(entry);
        value->setObjectName(name);
        AppTextStyles::semiBold(14).applyTo(value);
        row->addWidget(value);
        figures->layout()->addWidget(entry);
        return value;
    }

    QWidget *footer(bool phone)
    {
        auto *bar = new QWidget(m_content);
        managemenu::ManageMenuButton::Look secondary;
        secondary.outlined = true;
        secondary.textColor = theme::color(theme::kBlack);
        secondary.borderColor = theme::color(kBatchLightOutline);
        auto *add =
            new managemenu::ManageMenuButton(l10n::tr("managemenu_add_batch"), managemenu::plusIcon(), secondary, bar);
        add->setObjectName(QStringLiteral("addBatchButton"));
        auto *cancel = new managemenu::ManageMenuButton(l10n::tr("managemenu_cancel"), {}, secondary, bar);
        cancel->setObjectName(QStringLiteral("cancelBatchesButton"));
        auto *save = new managemenu::ManageMenuButton(l10n::tr("managemenu_save_batches"), {}, {}, bar);
        save->setObjectName(QStringLiteral("saveBatchesButton"));
        // As with the fill button, Enter in a text field must not add, cancel or save.
        for (QPushButton *button :
             {static_cast<QPushButton *>(add), static_cast<QPushButton *>(cancel), static_cast<QPushButton *>(save)})
            button->setAutoDefault(false);
        // On a phone the add button takes a full row, and cancel and save split the next one
        // evenly. Otherwise the stretch pushes cancel and save to the right edge.
        if (phone) {
            auto *column = new QVBoxLayout(bar);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(10);
            for (QPushButton *button : {static_cast<QPushButton *>(add), static_cast<QPushButton *>(cancel),
                                        static_cast<QPushButton *>(save)})
                button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            column->addWidget(add);
            auto *pair = new QHBoxLayout;
            pair->setSpacing(10);
            pair->addWidget(cancel, 1);
            pair->addWidget(save, 1);
            column->addLayout(pair);
        } else {
            auto *line = new QHBoxLayout(bar);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            line->addWidget(add);
            line->addStretch(1);
            cancel->setFixedWidth(130);
            save->setFixedWidth(170);
            line->addWidget(cancel);
            line->addWidget(save);
        }
        connect(add, &QPushButton::clicked, this, [this] { m_editor->addBatch(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(save, &QPushButton::clicked, this, [this] {
            // No result means the batches were not accepted, and the dialog stays open with what
            // was typed.
            std::optional<QList<InventoryBatch>> batches = m_editor->submit();
            if (!batches)
                return;
            // Stored before accept(), because the waiting caller reads saved() once the dialog has
            // closed.
            m_saved = std::move(batches);
            accept();
        });
        return bar;
    }

    // One card per row, in the editor's order; cards of rows still there stay
    // (and keep the focus of their fields). True when the rows changed.
    bool reconcile()
    {
        const QList<BatchDraft> &rows = m_editor->rows();
        QList<int> order;
        for (const BatchDraft &row : rows)
            order.append(row.key);
        for (auto it = m_cards.begin(); it != m_cards.end();) {
            if (order.contains(it.key())) {
                ++it;
                continue;
            }
            // This can run inside a signal raised by the card's own button or text, so the card is
            // deleted later and not on the spot. Until then it is hidden and out of the layout.
            m_rowsColumn->removeWidget(it.value());
            it.value()->hide();
            it.value()->deleteLater();
            it = m_cards.erase(it);
        }
        BatchRowCard *added = nullptr;
        for (const BatchDraft &row : rows) {
            if (m_cards.contains(row.key))
                continue;
            auto *card = new BatchRowCard(*m_editor, row, m_rows);
            m_cards.insert(row.key, card);
            // m_order is still empty on the first pass, so opening the dialog does not scroll to
            // the last card. If several rows are new, the last of them is the one scrolled to.
            if (m_order.size() > 0)
                added = card;
        }
        // Compares the keys in order: going from 1, 2, 3 to 1, 3 counts as a change, while new
        // values in the same rows do not.
        if (order == m_order)
            return false;
        // Taking a card out of the layout neither deletes nor reparents it. The loop below puts
        // the cards back at 0, 1, 2 and so on, ahead of the trailing stretch.
        for (BatchRowCard *card : std::as_const(m_cards))
            m_rowsColumn->removeWidget(card);
        for (int index = 0; index < order.size(); ++index) {
            BatchRowCard *card = m_cards.value(order.at(index));
            m_rowsColumn->insertWidget(index, card);
            card->show();
        }
        m_order = order;
        if (added) {
            QPointer<BatchRowCard> shown(added);
            // A new card has no final position until the layout has run, so the scroll waits for
            // the event loop. The card may be removed again in between, hence the guarded pointer.
            QTimer::singleShot(0, this, [this, shown] {
                if (shown)
                    m_scroll->ensureWidgetVisible(shown);
            });
        }
        return true;
    }

    void refresh()
    {
        // The check is skipped until the editor shows errors. Without a check, the cards and the
        // banner are given no error, which also clears what they showed before.
        const std::optional<BatchCheck> check =
            m_editor->showErrors() ? std::optional<BatchCheck>(m_editor->check()) : std::nullopt;
        // Errors are matched by row key, and a card without an entry gets none, so a corrected row
        // loses its red marks.
        for (BatchRowCard *card : std::as_const(m_cards))
            card->refresh(check && check->errors.contains(card->key()) ? std::optional(check->errors.value(card->key()))
                                                                       : std::nullopt);
        const QString unit = m_editor->unitLabel();
        const double total = m_editor->totalStock();
        const double remaining = m_editor->remaining();
        m_total->setText(batchQuantityText(total, unit));
        m_assigned->setText(batchQuantityText(m_editor->assigned(), unit));
        // A remaining value of -2 is formatted as 2 with a real minus sign in front, so the
        // formatter is handed no negative number here.
        const QString left = remaining < 0 ? QStringLiteral("\u2212") + batchQuantityText(-remaining, unit)
                                           : batchQuantityText(remaining, unit);
        m_left->setText(left);
        const QColor tone = batchToneColor(remainingTone(remaining));
        AppTextStyles::semiBold(14, tone).applyTo(m_left);
        // Without stock there is nothing to divide by and the bar stays empty. With a total of 10,
        // 4 assigned gives 0.4, while 12 gives 1.2 and is cut back to a full bar.
        m_bar->setShare(total > 0 ? std::clamp(m_editor->assigned() / total, 0.0, 1.0) : 0.0, tone);
        m_banner->showMessage(check ? check->message : std::nullopt);
    }

    // As tall as the rows need, up to the share of the screen.
    void fitHeight()
    {
        // Applies pending layout changes first, so the sizes read below include cards just added
        // or removed.
        m_rowsColumn->activate();
        const int contentWidth = width() - m_column->contentsMargins().left() - m_column->contentsMargins().right();
        // Wrapped labels grow taller as the width shrinks, so the height is asked for at the real
        // content width where the layout supports it.
        const int rowsHeight =
            m_rows->hasHeightForWidth() ? m_rows->heightForWidth(contentWidth) : m_rows->sizeHint().height();
        // The height of everything around the rows: the header, summary, footer, spacing and
        // margins.
        const int chrome = m_column->sizeHint().height() - m_scroll->sizeHint().height();
        // With a limit of 720 and 300 around the rows, rows of 200 give 502, while rows of 600
        // would give 902 and are held to 720.
        const int wanted = qMin(m_maxHeight, chrome + rowsHeight + 2);
        // With the same figures, rows of 200 get their full 200 and rows of 600 get 420 and
        // scroll. The floor of 120 keeps part of the rows in view when the surroundings use up
        // nearly the whole limit.
        m_scroll->setMinimumHeight(qMin(rowsHeight, qMax(120, m_maxHeight - chrome)));
        // The layout's own minimum wins over the limit, so the footer is not squeezed on a very
        // low screen.
        resize(width(), qMax(wanted, minimumSizeHint().height()));
    }

    std::unique_ptr<BatchEditorController> m_editor;
    int m_maxHeight;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QLabel *m_total;
    QLabel *m_assigned;
    QLabel *m_left;
    BatchStockBar *m_bar;
    QScrollArea *m_scroll;
    QWidget *m_rows;
    QVBoxLayout *m_rowsColumn;
    BatchErrorBanner *m_banner;
    // Cards by row key. The widgets belong to m_rows; an entry is erased as soon as its card is
    // scheduled for deletion.
    QHash<int, BatchRowCard *> m_cards;
    // The row keys as last laid out, against which reconcile detects a change.
    QList<int> m_order;
    std::optional<QList<InventoryBatch>> m_saved;
};

}   // namespace

QCoro::Task<> showBatchExpiryDialog(QWidget *parent, bool requireExpiry, QPointer<ItemInventoryController> stock,
                                    QString title)
{
    if (!stock)
        co_return;
    // The item's purchase price serves as the default cost if purchasing applies to it; otherwise
    // the editor gets no default.
    const std::optional<double> defaultCost = stock->purchaseApplies() ? stock->purchasePrice() : std::nullopt;
    auto editor = std::make_unique<BatchEditorController>(defaultCost, stock->batches(), requireExpiry,
                                                          ItemInventoryController::shortLabel(stock->stockUnit()),
                                                          stock->openingStock().value_or(0));
    // parent is a plain pointer, so it is used before the wait alone; the dialog may stay open
    // longer than that widget exists.
    const bool phone = parent && Responsive::isMobile(parent);
    QWidget *window = parent ? parent->window() : nullptr;
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    int room = area.width();
    if (window)
        room = qMin(room, window->width());
    // A window 1000 wide leaves 952, which is cut to 820. A phone window 360 wide leaves 336.
    const int width = qMin(kBatchDialogMaxWidth, room - (phone ? 24 : 48));
    int height = area.height();
    // On a phone the window bounds the height as well; elsewhere the dialog may grow taller than
    // its window, up to the share of the screen.
    if (window && phone)
        height = qMin(height, window->height());
    // The width does not fall below 280, even in a narrower window. An available height of 800
    // gives a limit of 720.
    auto *dialog = new BatchExpiryDialog(std::move(editor), title, phone, qMax(280, width),
                                         int(height * kBatchDialogHeightShare), parent);
    auto asking = askDialog(dialog, [](const BatchExpiryDialog &closed) { return closed.saved(); });
    const std::optional<QList<InventoryBatch>> saved = co_await std::move(asking);
    // The stock holder may have been destroyed while the dialog was open, and a cancelled dialog
    // returns nothing; in both cases no batches are written.
    if (stock && saved)
        stock->setBatches(*saved);
}

}   // namespace manageitem
