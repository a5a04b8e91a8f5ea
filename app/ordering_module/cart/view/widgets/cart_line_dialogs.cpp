/*
 * Builds three dialogs opened from the cart: a number entry for a quantity, a text editor for a
 * note, and a read-only list of what a deal contains. The two that edit are started through static
 * coroutines, which give back an empty optional when the user leaves without saving. The quantity
 * is kept in the dialog and read from there, while the note travels out through a callback into
 * storage shared with the coroutine. The deal list returns nothing, so it is opened without
 * waiting and deletes itself when closed.
 */
#include "ordering_module/cart/view/widgets/cart_line_dialogs.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Sets no colour itself; it only tags the button with a property, so the look depends on the style
// that matches it.
QPushButton *tealButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("variant", "primary");
    return button;
}

}   // namespace

ManualQuantityDialog::ManualQuantityDialog(int quantity, QWidget *parent)
    : QDialog(parent), m_field(new QLineEdit(this))
{
    setObjectName(QStringLiteral("manualQuantityDialog"));
    setWindowTitle(l10n::tr("order_detail_edit_quantity"));
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(l10n::tr("order_detail_edit_quantity"), this);
    title->setProperty("role", "dialogTitle");
    column->addWidget(title);
    m_field->setPlaceholderText(l10n::tr("order_detail_enter_quantity"));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    // The input hint only suggests a keyboard; this pattern is what keeps out signs and letters.
    // It must also accept empty text, because QLineEdit emits returnPressed only for acceptable
    // input, and Enter on an empty field has to reach submit().
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_field));
    m_field->setMaxLength(4);
    // A quantity below 1 leaves the field empty so that the placeholder shows; a larger one is
    // capped to fit four digits, so 12000 appears as 9999.
    m_field->setText(quantity >= 1 ? QString::number(std::min(quantity, 9999)) : QString());
    // With the old number selected, the first digit typed replaces it: 3 followed by typing 5
    // gives 5, not 35.
    m_field->selectAll();
    m_field->setFocus();
    column->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(l10n::tr("cancel"), this);
    cancel->setFlat(true);
    auto *save = tealButton(l10n::tr("save"), this);
    save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &ManualQuantityDialog::submit);
    connect(m_field, &QLineEdit::returnPressed, this, &ManualQuantityDialog::submit);
}

// Stores the number before accept(), since finishing the dialog is what lets the result be read.
// Four digits cannot overflow toInt(), and leading zeros are dropped, so "007" becomes 7.
void ManualQuantityDialog::submit()
{
    const QString text = m_field->text().trimmed();
    m_chosen = text.isEmpty() ? 0 : text.toInt();
    accept();
}

QCoro::Task<std::optional<int>> ManualQuantityDialog::show(QWidget *parent, int quantity)
{
    // Zero is a real answer here and differs from an empty optional, so callers must test for a
    // value rather than for a non-zero number.
    return askDialog(new ManualQuantityDialog(quantity, parent), [](const ManualQuantityDialog &dialog) {
        return dialog.result() == QDialog::Accepted ? dialog.chosen() : std::nullopt;
    });
}

ItemNoteDialog::ItemNoteDialog(const QString &note, std::function<void(const QString &)> onSave, QWidget *parent)
    : QDialog(parent), m_field(new QPlainTextEdit(this)), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("itemNoteDialog"));
    setWindowTitle(l10n::tr("order_detail_add_item_note"));
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(l10n::tr("order_detail_add_item_note"), this);
    title->setProperty("role", "dialogTitle");
    column->addWidget(title);
    m_field->setPlaceholderText(l10n::tr("order_detail_enter_special_instructions_for_this_item"));
    m_field->setPlainText(note);
    m_field->setObjectName(QStringLiteral("itemNoteField"));
    // Room for four lines of text plus 16 pixels: a line spacing of 20 gives a height of 96.
    m_field->setFixedHeight(m_field->fontMetrics().lineSpacing() * 4 + 16);
    m_field->setFocus();
    column->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(l10n::tr("order_detail_cancel"), this);
    cancel->setFlat(true);
    auto *save = tealButton(l10n::tr("order_detail_save_note"), this);
    save->setObjectName(QStringLiteral("saveNoteButton"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &ItemNoteDialog::save);
}

// The callback runs before accept(), so the note is already stored when the dialog finishes. A
// note of spaces only is trimmed to an empty string, which still counts as saved.
void ItemNoteDialog::save()
{
    if (m_onSave)
        m_onSave(m_field->toPlainText().trimmed());
    accept();
}

// The note is taken by value because a coroutine may outlive the caller's string. The result sits
// behind a shared pointer held by both this coroutine and the dialog's callback, so neither
// depends on the other's lifetime; it stays empty unless save() ran.
QCoro::Task<std::optional<QString>> ItemNoteDialog::ask(QWidget *parent, QString note)
{
    auto saved = std::make_shared<std::optional<QString>>();
    auto running = runDialog(new ItemNoteDialog(
        note, [saved](const QString &text) { *saved = text; }, parent));
    co_await std::move(running);
    co_return *saved;
}

// Copies what it needs from the deal while building the labels and keeps no reference to it. Each
// label's wording is also collected without markup in m_texts, in the order shown.
DealInfoDialog::DealInfoDialog(const orders::OrderDealModel &deal, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dealInfoDialog"));
    setWindowTitle(deal.orderDealName);
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    // The name sits inside markup, so it is escaped to show "<" or "&" literally; the window title
    // above takes the raw name.
    header->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(deal.orderDealName.toHtmlEscaped()), this), 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *cards = new QVBoxLayout(body);
    int number = 1;
    for (const orders::OrderDealItemModel &item : deal.items) {
        QString first = QString::number(number++) + QStringLiteral(". ") + item.orderItemName.toHtmlEscaped();
        // The counter has already moved on in the line above, hence the minus one: for the first
        // item both texts start with "1. " while the counter stands at 2.
        QString plain = QString::number(number - 1) + QStringLiteral(". ") + item.orderItemName;
        if (!item.orderSize.isEmpty()) {
            first += QStringLiteral(" Size: <span style='color:%1'>%2</span>")
                         .arg(theme::color(theme::kBrandTeal).name(), item.orderSize.toHtmlEscaped());
            plain += QStringLiteral(" Size: ") + item.orderSize;
        }
        m_texts << plain;
        auto *card = new QLabel(first, body);
        card->setTextFormat(Qt::RichText);
        card->setWordWrap(true);
        cards->addWidget(card);
        QStringList specs;
        // Splitting an empty string yields one empty piece, which would show as a bullet without
        // text. "No onion, Extra cheese" gives two bullets, the second trimmed of its leading
        // space.
        if (!item.preferenceNames.isEmpty()) {
            for (const QString &piece : item.preferenceNames.split(QLatin1Char(',')))
                specs << piece.trimmed();
        }
        for (const orders::OrderCustomDescModel &desc : item.customDesc)
            specs << desc.itemCustCategory + QStringLiteral(": ") + desc.itemCustValues;
        for (const QString &spec : specs) {
            m_texts << QStringLiteral("• ") + spec;
            auto *bullet = new QLabel(QStringLiteral("• ") + spec, body);
            bullet->setWordWrap(true);
            cards->addWidget(bullet);
        }
    }
    cards->addStretch();
    // Set only after the layout is in place and filled, as QScrollArea expects; the scroll area
    // then owns the body.
    scroll->setWidget(body);
    column->addWidget(scroll);
}

// Returns at once, because open() does not wait. The dialog frees itself on close, and the deal
// need only live until the constructor has finished.
void DealInfoDialog::show(QWidget *parent, const orders::OrderDealModel &deal)
{
    auto *dialog = new DealInfoDialog(deal, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
