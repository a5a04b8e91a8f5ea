/*
 * Shows the saved printers as a column of cards below two printing-mode cards, and lets the user
 * change, test and delete them. The provider owns the records; a card keeps just a position and
 * reads the record text again for each action. Edits go to the provider, and its changed signal
 * brings the new state back into the labels. The outer widget rebuilds the column when the number
 * of printers changes, while a card redraws itself when its own record does. Test prints and
 * deletions run as coroutines that may outlive the card that started them.
 */
#include "print_module/view/widgets/printer_details_widget.h"

#include "core/utils/failure_text.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/model/printer_config.h"
#include "print_module/view/widgets/category_printer_dialog.h"
#include "print_module/view/widgets/configure_printer_dialog.h"
#include "print_module/view/widgets/printing_mode_card.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using jsonutil::Json;
using l10n::tr;

namespace {

// The record as a map; a text that is not an object reads as an empty one.
Json recordMap(const QString &text)
{
    // A failed parse and a parsed value that is not an object both end in an empty object, so
    // callers can index the result without checking it first.
    std::optional<Json> parsed = jsonutil::parse(text);
    Json map = parsed && parsed->is_object() ? *parsed : Json::object();
    // The result carries an array under "categories" whatever the stored text held: a missing key,
    // or one with another type, is replaced by an empty array.
    if (!map.contains("categories") || !map["categories"].is_array())
        map["categories"] = Json::array();
    return map;
}

// The count goes through PrinterConfig, so the number on the card and the base for plus and minus
// come from the same reading of the record.
int copiesOf(const Json &map)
{
    return print::PrinterConfig::fromMap(map).noCopies;
}

}   // namespace

PrinterDetailsCard::PrinterDetailsCard(int position, PrinterProvider &provider, QWidget *parent)
    : QWidget(parent), m_position(position), m_provider(provider)
{
    // The object name carries the position, so the first card is printer_0.
    setObjectName(QStringLiteral("printer_%1").arg(position));
    auto *column = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setProperty("role", "strong");
    heading->addWidget(m_title, 1);
    m_test = new QPushButton(l10n::tr("printer_setting_test_printer"), this);
    m_test->setObjectName(QStringLiteral("testPrinter"));
    connect(m_test, &QPushButton::clicked, this, &PrinterDetailsCard::onTestPrinter);
    heading->addWidget(m_test);
    column->addLayout(heading);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *line = new QHBoxLayout;
    m_address = new QLabel(this);
    m_badge = new QLabel(this);
    line->addWidget(m_address);
    line->addWidget(m_badge);
    line->addStretch();
    left->addLayout(line);
    m_address->setWordWrap(true);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    left->addWidget(m_summary);
    body->addLayout(left, 1);
    body->addWidget(new QLabel(l10n::tr("printer_setting_no_of_print"), this));
    m_minus = new QToolButton(this);
    m_minus->setText(QStringLiteral("−"));
    m_minus->setObjectName(QStringLiteral("minus"));
    // Both buttons share changeCopies and differ just in the sign of the step; the lower limit is
    // kept there, not here.
    connect(m_minus, &QToolButton::clicked, this, [this] { changeCopies(-1); });
    m_copies = new QLabel(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    auto *plus = new QToolButton(this);
    plus->setText(QStringLiteral("+"));
    plus->setObjectName(QStringLiteral("plus"));
    connect(plus, &QToolButton::clicked, this, [this] { changeCopies(1); });
    body->addWidget(m_minus);
    body->addWidget(m_copies);
    body->addWidget(plus);
    column->addLayout(body);

    auto *actions = new QHBoxLayout;
    auto *categories = new QPushButton(l10n::tr("printer_setting_categories"), this);
    categories->setObjectName(QStringLiteral("categories"));
    connect(categories, &QPushButton::clicked, this, &PrinterDetailsCard::openCategories);
    auto *configure = new QPushButton(l10n::tr("printer_setting_configure_printer"), this);
    configure->setObjectName(QStringLiteral("configure"));
    connect(configure, &QPushButton::clicked, this, &PrinterDetailsCard::openConfigure);
    auto *remove = new QPushButton(QStringLiteral("🗑"), this);
    remove->setObjectName(QStringLiteral("delete"));
    connect(remove, &QPushButton::clicked, this, &PrinterDetailsCard::askDelete);
    actions->addWidget(categories);
    actions->addWidget(configure);
    actions->addStretch();
    actions->addWidget(remove);
    column->addLayout(actions);

    // Connected and called last, because refresh writes to the labels and buttons created above.
    // With the card as context object, the connection ends when the card is destroyed.
    connect(&m_provider, &PrinterProvider::changed, this, &PrinterDetailsCard::refresh);
    refresh();
}

// Reads the provider's list afresh on each call. A position past the end gives an empty string,
// which happens when the list shrinks before this card is gone; callers take empty as "no record".
QString PrinterDetailsCard::recordText() const
{
    const QStringList list = m_provider.printerList();
    return m_position < list.size() ? list[m_position] : QString();
}

// A label printer shows label printing alone, even if role flags are also set in its record.
// Otherwise the set roles come in the order bill, kot, end of day. The paper width is added in
// both cases, so the result is not empty: bill and kot on 80 mm paper give three parts, and no
// roles at all give just the paper.
QString PrinterDetailsCard::summaryText(const QString &recordText)
{
    const print::PrinterConfig c = print::PrinterConfig::fromMap(recordMap(recordText));
    QStringList parts;
    if (c.label) {
        parts << l10n::tr("printer_setting_label_printing");
    } else {
        if (c.bill)
            parts << l10n::tr("printer_setting_bill_printing");
        if (c.kot)
            parts << l10n::tr("printer_setting_kot_printing");
        if (c.endDay)
            parts << l10n::tr("printer_setting_end_day_printing");
    }
    parts << (c.is80MM ? QStringLiteral("80MM") : QStringLiteral("58MM/ 48MM"));
    return parts.join(QStringLiteral(" | "));
}

int PrinterDetailsCard::copies() const
{
    return copiesOf(recordMap(recordText()));
}

// Runs on each changed signal and around a test print. Visibility, the test button and the badge
// are updated before the comparison with m_shown, because they can change while the record text
// stays the same.
void PrinterDetailsCard::refresh()
{
    const QString text = recordText();
    // When a printer is removed, the card at the old last position finds no record and hides
    // itself, so it does not show stale data until it is deleted.
    setVisible(!text.isEmpty());
    m_test->setEnabled(!m_busy);
    m_test->setText(m_busy ? QStringLiteral("⏳ ") + l10n::tr("printer_setting_test_printer")
                           : l10n::tr("printer_setting_test_printer"));
    const Json map = recordMap(text);
    const print::PrinterConfig c = print::PrinterConfig::fromMap(map);
    QString badge;
    // The provider holds one Star status, so it is shown only on the card whose identifier matches
    // the connected printer. The other cards get an empty badge.
    if (print::isStarPrinter(c.brand) && m_provider.connectedStarIdentifier() == c.identifier
        && m_provider.starStatus()) {
        const print::StarStatus s = *m_provider.starStatus();
        // Offline is tested before empty paper, so a printer that is both reads as offline.
        badge = !s.online      ? l10n::tr("printer_setting_printer_offline")
                : s.paperEmpty ? l10n::tr("printer_setting_printer_paper_empty")
                               : l10n::tr("printer_setting_printer_online");
    }
    m_badge->setText(badge);
    // The labels below depend on the record text alone, so they are skipped when it has not
    // changed. Anything that depends on other state has to be set above this line.
    if (text == m_shown)
        return;
    m_shown = text;
    m_title->setText(c.lable);
    m_address->setText(textform::text(map, "id", QStringLiteral("Printer")) + QStringLiteral("  [")
                       + textform::text(map, "type") + QLatin1Char(']'));
    m_summary->setText(summaryText(text));
    const int n = copiesOf(map);
    m_copies->setText(QString::number(n));
    // This changes the look of the minus button and does not disable it; the click at one copy is
    // turned away in changeCopies.
    AppStyle::setLook(m_minus, "atLeast", n < 2);
}

// Edits the whole record and writes it back, so the other fields are kept. Going down stops at
// one: 2 becomes 1, and a further minus returns without a write. The label is not touched here; it
// follows when the provider reports the change.
void PrinterDetailsCard::changeCopies(int delta)
{
    Json map = recordMap(recordText());
    const int n = copiesOf(map);
    if (delta < 0 && n <= 1)
        return;
    map["noCopies"] = n + delta;
    m_provider.updatePrinterConfiguration(m_position, jsonutil::dump(map));
}

void PrinterDetailsCard::onTestPrinter()
{
    // The busy flag keeps a second test from starting while one is still running, also when this
    // is called from code and not from the button.
    if (m_busy || recordText().isEmpty())
        return;
    m_busy = true;
    // Shows the hourglass and disables the button before the print starts.
    refresh();
    QPointer<PrinterDetailsCard> self(this);
    // The lambda captures nothing and takes its values as parameters, since those are copied into
    // the coroutine frame while the lambda object itself is gone after this statement. The
    // provider is held by reference and must outlive the print. The record is the one read at the
    // start, so later edits do not affect a running test.
    [](QPointer<PrinterDetailsCard> card, PrinterProvider &provider, Json map) -> QCoro::Task<> {
        co_await provider.testPrint(std::move(map));
        // The card may have been deleted while the print was running; the QPointer is then null
        // and there is no button left to restore.
        if (card) {
            card->m_busy = false;
            card->refresh();
        }
    }(self, m_provider, recordMap(recordText()));
}

void PrinterDetailsCard::openCategories()
{
    auto *dialog = new CategoryPrinterDialog(recordMap(recordText()), m_position, m_provider, this);
    // open() returns at once, so the dialog has to delete itself on closing. It is also a child of
    // the card and goes with it if the card is deleted first.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void PrinterDetailsCard::openConfigure()
{
    // Opened on the record as stored now, not on this card's copy.
    if (recordText().isEmpty())
        return;
    auto *dialog = new ConfigurePrinterDialog(recordMap(recordText()), m_position, m_provider, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void PrinterDetailsCard::askDelete()
{
    const QString id = textform::text(recordMap(recordText()), "id", QStringLiteral("Printer"));
    auto *box =
        new QMessageBox(QMessageBox::Question, l10n::tr("printer_setting_delete_printer"),
                        l10n::tr("printer_setting_delete_printer_des") + QLatin1Char(' ') + id + QLatin1Char('?'),
                        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("deletePrinterDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(l10n::tr("no"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("no"));
    QPushButton *yes = box->addButton(l10n::tr("yes"), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("yes"));
    // Only "yes" is connected; "no" just closes the box. The record is read again in
    // deletePrinter, after the answer.
    connect(yes, &QPushButton::clicked, this, &PrinterDetailsCard::deletePrinter);
    box->open();
}

// Closes the link to the printer first and removes the record afterwards. The record and position
// are copied into the coroutine, so it can finish even if the card is deleted while the disconnect
// is pending.
void PrinterDetailsCard::deletePrinter()
{
    const Json map = recordMap(recordText());
    [](QPointer<PrinterDetailsCard> card, PrinterProvider &provider, int position, Json map) -> QCoro::Task<> {
        const QString brand = textform::text(map, "brand");
        const QString type = textform::text(map, "type");
        const QString port = textform::text(map, "port");
        try {
            // The order of the branches matters: a Star printer is disconnected through its helper
            // whatever its connection type, and a Marlowen printer on Bluetooth must be caught
            // before the general Bluetooth case. The helper lives in the coroutine frame until the
            // disconnect is done.
            if (print::isStarPrinter(brand)) {
                StarPrinterHelper star(provider);
                co_await star.disconnect();
            } else if (print::isMarlowenPrinter(brand) && type == QLatin1String("Bluetooth")) {
                co_await MarlowenPrinter::disconnect();
            } else if (type == QLatin1String("Bluetooth") && !port.isEmpty()) {
                // The add form's check leaves the link open.
                const std::shared_ptr<print::BleDevice> device = provider.bleClient().device(port);
                // The shared pointer keeps the device alive across the wait.
                if (device && device->isConnected())
                    co_await device->disconnect();
            }
            // LAN and USB jobs close their link after each job: nothing stays open.
        } catch (...) {
            // A failed disconnect is reported but goes no further, so the printer is still removed
            // below.
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_error_while_disconnecting_printer"));
        }
        co_await provider.removePrinter(position);
        Q_UNUSED(card);
    }(QPointer<PrinterDetailsCard>(this), m_provider, m_position, map);
}

PrinterDetailsWidget::PrinterDetailsWidget(PrinterProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PrinterDetailsWidget"));
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(l10n::tr("printer_setting_printer_settings"), this);
    title->setProperty("role", "screenTitle");
    column->addWidget(title);

    auto *modes = new QHBoxLayout;
    m_manual = new PrintingModeCard(QStringLiteral("assets/manualprint.svg"), l10n::tr("printer_setting_menual_print"),
                                    l10n::tr("printer_setting_menual_print_text"), this);
    m_auto = new PrintingModeCard(QStringLiteral("assets/autoprint.svg"), l10n::tr("printer_setting_auto_print"),
                                  l10n::tr("printer_setting_auto_print_text"), this);
    m_manual->setObjectName(QStringLiteral("manualMode"));
    m_auto->setObjectName(QStringLiteral("autoMode"));
    modes->addWidget(m_manual, 1);
    modes->addWidget(m_auto, 1);
    // The click does not select the card directly. The mode goes to the provider, and refreshMode
    // sets both cards from it, which keeps them from being selected together. Mode 1 is manual and
    // 2 is automatic.
    connect(m_manual, &PrintingModeCard::clicked, this, [this] { m_provider.setPrintingMode(1); });
    connect(m_auto, &PrintingModeCard::clicked, this, [this] { m_provider.setPrintingMode(2); });
    column->addLayout(modes);

    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(l10n::tr("printer_setting_printer_detail"), this), 1);
    auto *refresh = new QPushButton(l10n::tr("printer_setting_refresh"), this);
    connect(refresh, &QPushButton::clicked, this, [this] { m_provider.fetchPrinterList(); });
    heading->addWidget(refresh);
    column->addLayout(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *inner = new QWidget(scroll);
    m_cards = new QVBoxLayout(inner);
    // This stretch stays the last item of the layout and pushes the cards to the top; rebuildCards
    // relies on it being there.
    m_cards->addStretch();
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    connect(&m_provider, &PrinterProvider::changed, this, [this] {
        refreshMode();
        rebuildCards();
    });
    // The first pass fills the widget without waiting for a signal. The mode cards are not visible
    // yet, so they take their state without a fade.
    refreshMode();
    rebuildCards();
}

void PrinterDetailsWidget::refreshMode()
{
    m_manual->setSelected(m_provider.printingMode() == 1);
    m_auto->setSelected(m_provider.printingMode() == 2);
}

// Replaces the cards only when their number changes, so plus, minus or a status update keeps the
// existing widgets. m_cardCount starts at -1, so the first call gets through even with no printers
// and shows the empty text.
void PrinterDetailsWidget::rebuildCards()
{
    const int count = int(m_provider.printerList().size());
    if (count == m_cardCount)
        return;   // the cards follow their own records
    m_cardCount = count;
    // Stops at one item to leave the stretch in place. takeAt hands over the layout item but not
    // its widget, so both are released here. The widget goes through deleteLater because the
    // change may have been set off by a card that is still running its own code.
    while (m_cards->count() > 1) {
        QLayoutItem *item = m_cards->takeAt(0);
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    QWidget *inner = m_cards->parentWidget();
    if (count == 0) {
        auto *empty = new QLabel(l10n::tr("printer_setting_no_printer_found"), inner);
        empty->setObjectName(QStringLiteral("noPrinter"));
        empty->setAlignment(Qt::AlignCenter);
        m_cards->insertWidget(0, empty);
        return;
    }
    // Cards are inserted by index ahead of the stretch, so their order matches the saved list and
    // each position is the index of its record.
    for (int i = 0; i < count; ++i)
        m_cards->insertWidget(i, new PrinterDetailsCard(i, m_provider, inner));
}
