/*
 * Shows a completed order in a modal dialog with three print actions and a Done button. Each print
 * click starts a coroutine that carries its own copy of the order, while the printer's changed
 * signal drives refreshBusy, which disables and relabels the buttons during a job. Escape and
 * close requests are swallowed, so the Done button's accept() is what closes the dialog before the
 * caller's callback runs.
 */
#include "ordering_module/checkout/view/widgets/order_complete_dialog.h"

#include "localization/app_localizations.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Translation key and asset path of one print button.
struct PrintButton {
    const char *key;
    const char *picture;
};

}   // namespace

OrderCompleteDialog::OrderCompleteDialog(orders::ActiveOrderModel order, print::OrderPrinter *printer,
                                         std::function<void()> done, QWidget *parent)
    : QDialog(parent), m_order(std::move(order)), m_printer(printer), m_onDone(std::move(done))
{
    setObjectName(QStringLiteral("orderCompleteDialog"));
    setModal(true);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // A narrow layout takes 90% of the parent's window width, so 400 becomes 360. Without a parent
    // there is no width to measure and the fixed 550 applies.
    const bool narrow = Responsive::isMobile(parent);
    if (narrow && parent)
        setFixedWidth(int(Responsive::windowWidth(parent) * 0.9));
    else
        setFixedWidth(550);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    const int pictureSize = narrow ? 70 : 90;
    auto *picture = new QLabel(this);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/print_bill_icon.svg"), QSize(pictureSize, pictureSize)));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    auto *title = new QLabel(l10n::tr("Settle_print_order_completed"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(narrow ? 16 : 18);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *orderId = new QLabel(l10n::tr("Settle_print_order_id") + QStringLiteral(": ") + m_order.orderId, this);
    orderId->setObjectName(QStringLiteral("completedOrderId"));
    QFont idFont = orderId->font();
    idFont.setPointSize(narrow ? 12 : 14);
    orderId->setFont(idFont);
    orderId->setAlignment(Qt::AlignCenter);
    column->addWidget(orderId);

    // The two branches have different pointer types, so one is cast to the common base for the
    // conditional to compile.
    QBoxLayout *buttons = narrow ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    const PrintButton kinds[] = {{"Settle_print_print_bill", "assets/PrintBill.svg"},
                                 {"Settle_print_print_kot", "assets/Kot.svg"},
                                 {"Settle_print_print_both", "assets/print_both.svg"}};
    // Same order as kinds: the loop stores button i through targets[i]. The three members are null
    // until it has run, so the object names and connections have to come after it.
    QPushButton **targets[] = {&m_bill, &m_kot, &m_both};
    if (!narrow)
        buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(l10n::tr(kinds[i].key), this);
        button->setIcon(QIcon(svgPixmap(QString::fromLatin1(kinds[i].picture), QSize(24, 24))));
        if (narrow)
            button->setMinimumHeight(60);
        else
            button->setMinimumSize(150, 75);
        buttons->addWidget(button);
        *targets[i] = button;
    }
    if (!narrow)
        buttons->addStretch();
    column->addLayout(buttons);
    m_bill->setObjectName(QStringLiteral("printBill"));
    m_kot->setObjectName(QStringLiteral("printKot"));
    m_both->setObjectName(QStringLiteral("printBoth"));
    m_done = new QPushButton(l10n::tr("Settle_print_done"), this);
    m_done->setObjectName(QStringLiteral("orderCompleteDone"));
    m_done->setProperty("variant", QStringLiteral("primary"));
    m_done->setMinimumHeight(narrow ? 44 : 48);
    column->addWidget(m_done);

    // The click returns at once and the print goes on as a task. The empty continuation is bound
    // to the dialog, so nothing is called back on it once it is gone.
    connect(m_bill, &QPushButton::clicked, this, [this] { QCoro::connect(printBill(), this, [] {}); });
    connect(m_kot, &QPushButton::clicked, this, [this] { QCoro::connect(printKot(), this, [] {}); });
    connect(m_both, &QPushButton::clicked, this, [this] { QCoro::connect(printBoth(), this, [] {}); });
    connect(m_done, &QPushButton::clicked, this, [this] {
        // The callback is copied to a local first, so that after accept() has closed the dialog
        // the call no longer depends on the dialog's members.
        const std::function<void()> done = m_onDone;
        accept();
        if (done)
            done();
    });
    // A null printer is accepted: nothing is connected, the buttons stay enabled and a print click
    // finishes without doing anything.
    if (m_printer)
        connect(m_printer, &print::OrderPrinter::changed, this, &OrderCompleteDialog::refreshBusy);
    refreshBusy();
}

// The printer outlives the dialog: a job still running after Done runs to its end.
QCoro::Task<> OrderCompleteDialog::printBillOf(QPointer<print::OrderPrinter> printer, orders::ActiveOrderModel order)
{
    // The coroutine is static and takes its arguments by value, so its frame owns the order and
    // never touches the dialog across the await. The QPointer reads null if the printer was
    // destroyed before this point, and the task then ends without printing.
    if (printer)
        co_await printer->printBillNew(order.orderId, PrintingObj::fromActiveOrder(order), order.isOrderSettled);
}

QCoro::Task<> OrderCompleteDialog::printKotOf(QPointer<print::OrderPrinter> printer, orders::ActiveOrderModel order)
{
    // The ticket is printed under kotId, not orderId as the bill is.
    if (printer)
        co_await printer->printKotNew(order.kotId, PrintingObj::fromActiveOrder(order));
}

QCoro::Task<> OrderCompleteDialog::printBill()
{
    // Not a coroutine itself: it copies the members into the static one's parameters and hands
    // back that task.
    return printBillOf(m_printer, m_order);
}

QCoro::Task<> OrderCompleteDialog::printKot()
{
    return printKotOf(m_printer, m_order);
}

QCoro::Task<> OrderCompleteDialog::printBothOf(QPointer<print::OrderPrinter> printer, orders::ActiveOrderModel order)
{
    // Strictly one after the other: the ticket starts once the bill's task has finished, and each
    // step checks the printer again for itself.
    co_await printBillOf(printer, order);
    co_await printKotOf(printer, order);
}

QCoro::Task<> OrderCompleteDialog::printBoth()
{
    return printBothOf(m_printer, m_order);
}

void OrderCompleteDialog::refreshBusy()
{
    const bool bill = m_printer && m_printer->isBillPrinting();
    const bool kot = m_printer && m_printer->isKotPrinting();
    // Printing both needs both jobs free, so that button is busy while either one runs. With only
    // a bill printing, the bill and both buttons are disabled and the ticket button stays usable.
    const std::pair<QPushButton *, bool> states[] = {{m_bill, bill}, {m_kot, kot}, {m_both, bill || kot}};
    const char *keys[] = {"Settle_print_print_bill", "Settle_print_print_kot", "Settle_print_print_both"};
    for (int i = 0; i < 3; ++i) {
        // states and keys share one order, so index i has to mean the same button in each.
        auto [button, busy] = states[i];
        button->setEnabled(!busy);
        button->setText(busy ? l10n::tr("report_printing") : l10n::tr(keys[i]));
    }
}

void OrderCompleteDialog::keyPressEvent(QKeyEvent *event)
{
    // Only Done leaves.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// QDialog turns a window close request into reject(), so an empty body keeps the dialog open. Done
// is unaffected because it goes through accept().
void OrderCompleteDialog::reject() {}
