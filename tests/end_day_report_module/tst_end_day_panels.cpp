// The end-of-day panels where a slip would hide a figure: the payment tiles'
// order and the grand total's mark, an order method without its total row,
// the session's date boxes, and the opening balance as stored.
#include "end_day_view_fixture.h"

#include "core/utils/app_utils.h"

#include "end_day_report_module/view/screens/end_day_screen.h"
#include "end_day_report_module/view/widgets/end_day_date_boxes.h"
#include "end_day_report_module/view/widgets/financial_summary_widget.h"
#include "end_day_report_module/view/widgets/open_balance_widget.h"
#include "end_day_report_module/view/widgets/order_summary_widget.h"
#include "end_day_report_module/view/widgets/payment_summary_widget.h"
#include "end_day_report_module/view/widgets/print_summary_button.h"
#include "shared/controls/busy_button.h"
#include "support/ui_lookups.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <memory>

using endday::EndDayOrderModel;
using endday::EndDayPaymentModel;
using endday::PaymentMethod;
using endday::PaymentMethodData;

namespace {

// Gathers label texts in the order the object tree holds the labels, so comparing the list checks
// order as well as content. Screen positions play no part. A null name matches labels of any name,
// which financialFooters uses to read a whole box.
QStringList texts(const QWidget &root, const QString &name)
{
    QStringList found;
    for (const QLabel *label : root.findChildren<QLabel *>(name))
        found.append(label->text());
    return found;
}

}   // namespace

// Each slot builds a widget from hand-made data or stored preferences and reads its child widgets
// back by object name. The preferences are shared state that outlives a slot: the currency is set
// once for all, each data row writes the values it needs, and a changed decimal setting has to be
// put back.
class TestEndDayPanels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(eodtest::prepareTexts(m_dir));
        // The expected amounts below start with "$ " because of this. The setter is asynchronous,
        // so waitFor keeps the event loop running until the value is stored.
        QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$"))));
        QVERIFY(eodtest::showHost(m_host));
    }

    // Both layouts have to meet the same expectations, so the width flag is the only column.
    void paymentTiles_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("wide") << false;
        QTest::newRow("narrow") << true;
    }

    // Cash, Card, Grand Total come out as Grand Total, Card, Cash; only the
    // grand total is marked and counts its orders. A row named like it in
    // another language is an ordinary tile.
    void paymentTiles()
    {
        QFETCH(bool, narrow);
        EndDayPaymentModel day;
        // The rows come out reversed: the last one, Grand Total, leads and Cash ends. The amount
        // "x" is deliberately not a number.
        day.paymentMethods = {
            PaymentMethodData{QStringLiteral("Cash"), QStringLiteral("250"), QStringLiteral("3")},
            PaymentMethodData{QStringLiteral("Gesamtsumme"), QStringLiteral("1"), QStringLiteral("1")},
            PaymentMethodData{QStringLiteral("Card"), QStringLiteral("x"), QStringLiteral("1")},
            PaymentMethodData{QStringLiteral("Grand Total"), QStringLiteral("330"), QStringLiteral("4")}};
        const endday::PaymentSummaryWidget panel({day}, narrow);
        QCOMPARE(texts(panel, QStringLiteral("tileName")), (QStringList{"Grand Total", "Card", "Gesamtsumme", "Cash"}));
        QStringList marked;
        // A tile that never had the property set reads as false too, so "" covers both cases.
        // Tiles and names are collected in the same tree order, so the first mark belongs to Grand
        // Total.
        for (const QFrame *tile : panel.findChildren<QFrame *>(QStringLiteral("paymentTile")))
            marked.append(tile->property("highlight").toBool() ? QStringLiteral("marked") : QString());
        QCOMPARE(marked, (QStringList{"marked", "", "", ""}));
        // A single entry proves that the other tiles carry no count label at all, though their
        // rows hold counts of 3, 1 and 1.
        QCOMPARE(texts(panel, QStringLiteral("tileOrderCount")), QStringList{"#4"});
        // The unreadable "x" of Card shows as $ 0.00 and its tile stays in place.
        QCOMPARE(texts(panel, QStringLiteral("tileAmount")), (QStringList{"$ 330.00", "$ 0.00", "$ 1.00", "$ 250.00"}));

        // With no day there are no tiles, but the panel keeps its title.
        const endday::PaymentSummaryWidget empty({}, narrow);
        QVERIFY(empty.findChildren<QFrame *>(QStringLiteral("paymentTile")).isEmpty());
        QCOMPARE(texts(empty, QStringLiteral("panelTitle")), QStringList{l10n::tr("end_day_reports_payment_methods")});
    }

    // The count comes from the "Total_Amount" row; without one it is #0.
    void orderMethodCards()
    {
        // The two counts differ on purpose: 12 can only come from the total row, while the Cash
        // row would give 2 and a sum 14.
        EndDayOrderModel takeAway{
            QStringLiteral("Take Away"),
            {PaymentMethod{QStringLiteral("Cash"), 40, 2}, PaymentMethod{QStringLiteral("Total_Amount"), 40, 12}}};
        EndDayOrderModel delivery{QStringLiteral("Delivery"), {PaymentMethod{QStringLiteral("Card"), 15, 1}}};
        const endday::OrderSummaryWidget panel({takeAway, delivery}, false, nullptr);
        QCOMPARE(texts(panel, QStringLiteral("orderMethodName")), (QStringList{"Take Away", "Delivery"}));
        // The leading space is part of the label's text. Delivery shows #0 although its Card row
        // has one order, so the count is not added up from the rows.
        QCOMPARE(texts(panel, QStringLiteral("orderMethodCount")), (QStringList{" Orders: #12", " Orders: #0"}));
        // Both cards' rows arrive in one flat list: two from Take Away, then one from Delivery.
        // The total row stays visible, under its translated name.
        QCOMPARE(texts(panel, QStringLiteral("paymentName")),
                 (QStringList{"Cash", l10n::tr("end_day_reports_total_amount"), "Card"}));
        QCOMPARE(texts(panel, QStringLiteral("paymentAmount")), (QStringList{"$ 40.00", "$ 40.00", "$ 15.00"}));
    }

    // Footers come in the order taxes, categories, discount. The taxes add up to 4.5 + 0, as "bad"
    // counts as nothing, and the categories to 2.5 + 3 = 5.50, which is shown without the
    // currency.
    void financialFooters()
    {
        EndDayPaymentModel day;
        day.taxes = {endday::TaxModel{QStringLiteral("VAT"), QStringLiteral("4.5")},
                     endday::TaxModel{QStringLiteral("Service"), QStringLiteral("bad")}};
        day.categorySales = {endday::CategorySales{QStringLiteral("Drinks"), 2.5},
                             endday::CategorySales{QStringLiteral("Mains"), 3}};
        day.totalDiscount = QStringLiteral("7");
        const endday::FinancialSummaryWidget panel({day}, false);
        QCOMPARE(texts(panel, QStringLiteral("footerValue")), (QStringList{"$ 4.50", "5.50", "$ 7.00"}));
        // This contains() looks for a whole entry in the list, so a label reading "$ 2.50" would
        // not satisfy it.
        QVERIFY(texts(*panel.findChild<QFrame *>(QStringLiteral("categoryBox")), QString()).contains("2.50"));
        const endday::FinancialSummaryWidget none({}, false);
        // QLabel derives from QFrame, so an empty result also rules out stray labels.
        QVERIFY(none.findChildren<QFrame *>().isEmpty());
    }

    void dateBoxes_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("none") << ""
                              << "" << QStringList{};
        QTest::newRow("opening only") << "2025-3-7 14:5:0"
                                      << "" << QStringList{"openingDateBox"};
        QTest::newRow("closing only") << ""
                                      << "2025-3-6 23:0:9" << QStringList{"closingDateBox"};
        QTest::newRow("both, closing first") << "2025-3-7 14:5:0"
                                             << "2025-3-6 23:0:9" << QStringList{"closingDateBox", "openingDateBox"};
    }

    // Wide screens show the stored ones at the order panel's title; narrow
    // screens none at all.
    void dateBoxes()
    {
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        QFETCH(QStringList, boxes);
        // The builder is given only a parent, so the dates have to be stored before it runs. Empty
        // values are written as well, which clears what the previous row left.
        QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDate(opening)));
        QVERIFY(QCoro::waitFor(AppPref::setClosingBalanceDate(closing)));
        // Built without a parent, the widget belongs to the test. The result is null when neither
        // date is stored.
        std::unique_ptr<QWidget> built(endday::buildDateBoxesWidget(nullptr));
        QCOMPARE(built != nullptr, !boxes.isEmpty());
        if (built) {
            QStringList names;
            // Labels are frames too, so the search stops at direct children; otherwise the texts
            // inside the boxes would add their names to the list.
            for (const QFrame *box : built->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
                names.append(box->objectName());
            QCOMPARE(names, boxes);
            // This only checks that the box uses the shared formatter; boxDateForm checks the
            // format itself.
            if (!opening.isEmpty())
                QCOMPARE(built->findChild<QFrame *>(QStringLiteral("openingDateBox"))
                             ->findChild<QLabel *>(QStringLiteral("dateValue"))
                             ->text(),
                         endday::formatBoxDate(opening));
        }
        // One width on each side of the 600 limit. The window is sized before the screen is built,
        // since the screen itself is never resized here. Declared after its parent, the screen is
        // destroyed first, so the window does not try to delete a stack object.
        for (const int width : {1280, 400}) {
            QWidget window;
            window.resize(width, 800);
            endday::EndDayScreen screen(endday::EndDayViewServices{}, &window);
            QVERIFY(screen.panels());
            QCOMPARE(screen.isNarrow(), width < 600);
            const bool shown = screen.findChild<QWidget *>(QStringLiteral("dateBoxes")) != nullptr;
            QCOMPARE(shown, width >= 600 && !boxes.isEmpty());
        }
    }

    // Day, month and minutes are padded to two digits, the hour is not, and the seconds are
    // dropped: 14:5:0 becomes 2:05PM.
    void boxDateForm()
    {
        // The shop's date pattern when none is stored is DD/MM/YYYY.
        QCOMPARE(endday::formatBoxDate(QStringLiteral("2025-3-7 14:5:0")), QStringLiteral("07/03/2025 | 2:05PM"));
        QCOMPARE(endday::formatBoxDate(QStringLiteral("2025-3-7 9:5:0")), QStringLiteral("07/03/2025 | 9:05AM"));
        // Text that cannot be read as a date comes back unchanged.
        QCOMPARE(endday::formatBoxDate(QStringLiteral("yesterday")), QStringLiteral("yesterday"));
    }

    void openingBalancePanel_data()
    {
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unset") << "2"
                               << ""
                               << "0.00";
        // An unreadable balance shows a fixed 0.00, even with three decimals set.
        QTest::newRow("unreadable") << "3"
                                    << "n/a"
                                    << "0.00";
        QTest::newRow("three places") << "3"
                                      << "1500"
                                      << "1500.000";
    }

    void openingBalancePanel()
    {
        QFETCH(QString, decimals);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // Decimals and balance are stored before the panel is built, because its first text is
        // checked straight away.
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(decimals)));
        QVERIFY(QCoro::waitFor(AppPref::setOpenBalance(stored)));
        eodtest::Backend backend;
        QVERIFY(backend.start());
        endday::OpenBalanceWidget panel(false, backend.services());
        QCOMPARE(panel.amountLabel()->text(), shown);
        // A correction stored while the screen is open shows at the next notification.
        QVERIFY(QCoro::waitFor(AppPref::setOpenBalance(QStringLiteral("42"))));
        // The signal is emitted by hand to stand for that notification. The expected text comes
        // from the app's own formatter, since the decimals differ between rows.
        emit backend.provider->changed();
        QCOMPARE(panel.amountLabel()->text(), AppUtils::formatPrice(42));
        // The setting outlives the slot, so two decimals are restored for whatever runs next.
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
    }

    // With no printer saved the print button says so and prints nothing.
    void printButtonWithoutPrinter()
    {
        eodtest::Backend backend;
        QVERIFY(backend.start());
        // Figures have to be loaded first: without them a click stops before asking for a
        // document, as failedLoadShowsWhyAndRetry shows.
        QVERIFY(backend.loadFigures());
        // Toasts left from earlier would end up in the exact list compared below.
        CustomToast::closeAll();
        endday::PrintSummaryButton print(false, {}, {}, backend.services(), &m_host);
        print.show();
        QTest::mouseClick(print.button(), Qt::LeftButton);
        // The checks follow the click without waiting, so the missing printer has to be reported
        // within the click itself. The document is still asked for once.
        QCOMPARE(backend.documents.asked, 1);
        // Before "::" the compiler looks only for namespaces and types, so the local variable
        // print does not hide the namespace print.
        QCOMPARE(testsupport::toastTexts(), QStringList{print::noPrinterFoundText()});
        QVERIFY(!print.button()->isBusy());
    }

    // A failed load is no day of $0.00: the screen says why and offers Retry,
    // and neither the print nor the close, until a load gives the figures.
    void failedLoadShowsWhyAndRetry()
    {
        eodtest::Backend backend;
        QVERIFY(backend.start());
        // The failing answer is set before the screen exists, because the screen starts loading
        // without being told to.
        backend.answerFigures(500);
        endday::EndDayScreen screen(backend.services(), &m_host);
        screen.resize(1200, 700);
        screen.show();
        // The button is missing until the load has failed, so the pointer is tested before its
        // visibility on every poll.
        QTRY_VERIFY_WITH_TIMEOUT(screen.retryButton() && screen.retryButton()->isVisible(), 15000);
        QVERIFY2(screen.loadErrorText()->text().contains(QStringLiteral("could not be loaded")),
                 qPrintable(screen.loadErrorText()->text()));
        QVERIFY(!screen.panels() && !screen.form());
        QVERIFY(!screen.findChild<endday::PrintSummaryButton *>());
        // A print or a close asked of the figures now does nothing.
        endday::PrintSummaryButton print(false, {}, {}, backend.services(), &m_host);
        QTest::mouseClick(print.button(), Qt::LeftButton);
        QCOMPARE(backend.documents.asked, 0);

        // The good answer has to be in place before the click, which starts the new load.
        backend.answerFigures();
        QTest::mouseClick(screen.retryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(screen.panels() != nullptr, 15000);
        // Retry leaves as the panels, print button and form arrive, so the two states never show
        // together.
        QVERIFY(!screen.retryButton());
        QVERIFY(screen.findChild<endday::PrintSummaryButton *>());
        QVERIFY(screen.form());
    }

private:
    QTemporaryDir m_dir;
    // Parent for widgets that live on a slot's stack; they are destroyed when the slot ends, well
    // before this host.
    QWidget m_host;
};

// The macro creates the application object before the test object, which the QWidget member needs.
QTEST_MAIN(TestEndDayPanels)
#include "tst_end_day_panels.moc"
