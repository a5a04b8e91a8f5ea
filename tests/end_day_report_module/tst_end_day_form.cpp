// The closing form: the cash the drawer should hold, the difference as the
// counted cash is typed, and a count that is missing or unreadable, which
// neither prints nor sends anything.
#include "end_day_view_fixture.h"

#include "end_day_report_module/view/widgets/end_day_form_widget.h"
#include "shared/controls/busy_button.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using endday::EndDayPaymentModel;
using endday::PaymentMethodData;

namespace {

// Cash 250 (two cash rows), card 80, the grand total, and 30 of expenses.
EndDayPaymentModel dayWithCash()
{
    // The second cash row is written in capitals, so the 250 is reached only if names are matched
    // without regard to letter case. The grand total of 330 is 200 + 80 + 50 and must not be taken
    // for a payment of its own.
    EndDayPaymentModel day;
    day.paymentMethods = {PaymentMethodData{QStringLiteral("Cash"), QStringLiteral("200"), QStringLiteral("3")},
                          PaymentMethodData{QStringLiteral("Card"), QStringLiteral("80"), QStringLiteral("1")},
                          PaymentMethodData{QStringLiteral("CASH"), QStringLiteral("50"), QStringLiteral("1")},
                          PaymentMethodData{QStringLiteral("Grand Total"), QStringLiteral("330"), QStringLiteral("5")}};
    day.totalExpenseAmount = QStringLiteral("30");
    return day;
}

}   // namespace

// Checks the form's arithmetic through its free functions first, then the widget itself. Tests
// that only look at fields give the form empty services; those that press the button on a readable
// count give it a Backend, whose recorded requests and print questions show what the press led to.
// Window and preferences are shared by all tests, so a test that changes the login puts it back.
class TestEndDayForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(eodtest::prepareTexts(m_dir));
        QVERIFY(eodtest::showHost(m_host));
    }

    void expectedCash_data()
    {
        QTest::addColumn<bool>("withSummary");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<double>("expected");
        // Opening plus cash, less expenses when merged: 100 + 250 - 30 = 320, and 350 with
        // expenses apart.
        QTest::newRow("expenses merged") << true << "100" << true << 320.0;
        QTest::newRow("expenses apart") << true << "100" << false << 350.0;
        // Without a summary the result is 0, not the opening 100.
        QTest::newRow("no summary") << false << "100" << true << 0.0;
        // An opening that is no number counts as 0, leaving the 250 in cash. A blank one does the
        // same, and merged expenses bring it to 250 - 30 = 220.
        QTest::newRow("unreadable opening") << true << "abc" << false << 250.0;
        QTest::newRow("blank opening") << true << "" << true << 220.0;
    }

    void expectedCash()
    {
        QFETCH(bool, withSummary);
        QFETCH(QString, opening);
        QFETCH(bool, merge);
        QFETCH(double, expected);
        const QList<EndDayPaymentModel> summary =
            withSummary ? QList<EndDayPaymentModel>{dayWithCash()} : QList<EndDayPaymentModel>{};
        QCOMPARE(endday::expectedCash(summary, opening, merge), expected);
        // An opening balance that was never stored behaves like a blank one.
        QCOMPARE(endday::expectedCash(summary, std::nullopt, merge), withSummary ? (merge ? 220.0 : 250.0) : 0.0);
    }

    void difference_data()
    {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("difference");
        // Counted less expected, against the fixed 320 below: 300 - 320 = -20.00, and 320.5 - 320
        // = 0.50. A shortage is negative.
        QTest::newRow("short") << "300"
                               << "-20.00";
        QTest::newRow("over") << "320.5"
                              << "0.50";
        // An emptied field means that nothing was counted yet, so it gives a plain "0" and not
        // "-320.00". A lone point does count, as zero.
        QTest::newRow("cleared") << ""
                                 << "0";
        QTest::newRow("lone point counts as 0") << "."
                                                << "-320.00";
    }

    void difference()
    {
        QFETCH(QString, counted);
        QFETCH(QString, difference);
        QCOMPARE(endday::differenceText(counted, 320), difference);
    }

    // The form shows the expected cash as its hint and follows each keystroke.
    void formFollowsTheCount()
    {
        // The form takes these two from the preferences, not from its arguments: 100 + 250 - 30
        // gives the 320.00 of the hint.
        QVERIFY(QCoro::waitFor(AppPref::setOpenBalance(QStringLiteral("100"))));
        QVERIFY(QCoro::waitFor(AppPref::setIsMergeExpense(true)));
        endday::EndDayFormWidget form(false, {}, {dayWithCash()}, {}, &m_host);
        form.show();
        QCOMPARE(form.expectedField()->placeholderText(), QStringLiteral("320.00"));
        QVERIFY(form.expectedField()->text().isEmpty());
        QCOMPARE(form.differenceField()->text(), QStringLiteral("0"));
        // Sent as single key events, so the field's filter and the live difference both take part,
        // as they do for a cashier.
        QTest::keyClicks(form.actualField(), QStringLiteral("300"));
        QCOMPARE(form.differenceField()->text(), QStringLiteral("-20.00"));
        form.actualField()->clear();
        QCOMPARE(form.differenceField()->text(), QStringLiteral("0"));
        // A second point or a letter never gets in.
        QTest::keyClicks(form.actualField(), QStringLiteral("3a2.5.0"));
        // The "a" and the second point are dropped while the keys around them still arrive: 3, 2,
        // point, 5, 0.
        QCOMPARE(form.actualField()->text(), QStringLiteral("32.50"));

        // With no summary the hint is 0.00 although an opening balance of 100 is stored, the same
        // rule as in expectedCash().
        endday::EndDayFormWidget empty(false, {}, {}, {}, &m_host);
        QCOMPARE(empty.expectedField()->placeholderText(), QStringLiteral("0.00"));
    }

    void countIsChecked_data()
    {
        QTest::addColumn<QString>("counted");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "  " << false;
        QTest::newRow("not a number") << "abc" << false;
        // Accepted because it reads as 0, matching the -320.00 that differenceText() gives for it.
        QTest::newRow("lone point") << "." << true;
        QTest::newRow("amount") << "300" << true;
    }

    // A refused count says why and neither prints nor reaches the back end;
    // an accepted one is sent as the close.
    void countIsChecked()
    {
        QFETCH(QString, counted);
        QFETCH(bool, accepted);
        QCOMPARE(endday::isCountedCashValid(counted), accepted);

        // Declared before the form, which gets plain pointers to its provider and printer, so that
        // it is destroyed after the form.
        eodtest::Backend backend;
        QVERIFY(backend.start());
        QVERIFY(backend.loadFigures());
        // Loading the figures sent requests of its own. Once they are forgotten, an empty list
        // below means that the button sent nothing.
        backend.server.clearRequests();
        CustomToast::closeAll();
        endday::EndDayFormWidget form(false, {}, {dayWithCash()}, backend.services(), &m_host);
        form.show();
        // setText bypasses the field's filter, as a paste of another program's text could not.
        form.actualField()->setText(counted);
        QTest::mouseClick(form.endDayButton(), Qt::LeftButton);
        if (!accepted) {
            // No waiting here: the refusal comes within the click itself. isVisible() is true only
            // if the parents are shown too, which is why the host window is shown beforehand.
            QVERIFY(form.errorLabel()->isVisible());
            QCOMPARE(form.errorLabel()->text(), QStringLiteral("Enter Valid Amount*"));
            QCOMPARE(backend.documents.asked, 0);
            QVERIFY(backend.server.requests().isEmpty());
            QVERIFY(testsupport::toastTexts().isEmpty());
            return;
        }
        QVERIFY(!form.errorLabel()->isVisible());
        // The request leaves after the click returns, hence the waiting check. No reply is set for
        // the close, so the back end answers 404; the test asks only whether the close was sent.
        QTRY_COMPARE(backend.server.requestsTo(QString::fromLatin1(backend.kClosePath)).size(), 1);
        // Waits for the answer, so that the form and the back end are not destroyed while the
        // close is still running.
        QTRY_VERIFY(!form.endDayButton()->isBusy());
    }

    void printsOnceForTheAcceptedClose_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("prints");
        QTest::newRow("refused") << QByteArray(R"({"response_code": "0", "message": "Session not found"})") << 0;
        QTest::newRow("accepted") << QByteArray(R"({"response_code": "1"})") << 1;
    }

    // The summary is printed for the close the back end took, once: a close
    // refused and tried again leaves no slip for each try.
    void printsOnceForTheAcceptedClose()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, prints);
        eodtest::Backend backend;
        QVERIFY(backend.start());
        QVERIFY(backend.loadFigures());
        backend.server.reply("POST", QString::fromLatin1(backend.kClosePath), testsupport::CannedReply::json(reply));
        endday::EndDayFormWidget form(false, {}, {dayWithCash()}, backend.services(), &m_host);
        form.show();
        form.actualField()->setText(QStringLiteral("300"));
        // A refused close is tried twice, to show that neither try prints. An accepted one ends
        // the session and is sent once.
        const int tries = prints == 0 ? 2 : 1;
        for (int i = 1; i <= tries; ++i) {
            QTest::mouseClick(form.endDayButton(), Qt::LeftButton);
            // Requests are not cleared between tries, so the count to wait for is the number of
            // the try. The button must be idle again before the next click.
            QTRY_COMPARE(backend.server.requestsTo(QString::fromLatin1(backend.kClosePath)).size(), i);
            QTRY_VERIFY(!form.endDayButton()->isBusy());
        }
        // Each print asks once whether a printer is available, so the questions count the prints
        // even though no printer exists.
        QCOMPARE(backend.documents.asked, prints);
        // The accepted close logged the user out, and the preferences are shared with the tests
        // that follow.
        QVERIFY(QCoro::waitFor(AppPref::setIsUserLogin(true)));
    }

    // Fixing a refused count clears the message as soon as it reads.
    void messageClearsWhenTheCountReads()
    {
        // Empty services are enough: the field is blank, so the click is refused before anything
        // would be printed or sent.
        endday::EndDayFormWidget form(false, {}, {dayWithCash()}, {}, &m_host);
        form.show();
        QTest::mouseClick(form.endDayButton(), Qt::LeftButton);
        QVERIFY(form.errorLabel()->isVisible());
        // One digit already makes a valid count, and the message has to go without a second press
        // of the button.
        QTest::keyClicks(form.actualField(), QStringLiteral("5"));
        QVERIFY(!form.errorLabel()->isVisible());
    }

private:
    QTemporaryDir m_dir;
    QWidget m_host;
};

QTEST_MAIN(TestEndDayForm)
#include "tst_end_day_form.moc"
