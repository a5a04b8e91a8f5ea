// The opening-balance dialog: what its field lets in, which mode may be
// dismissed, what the update mode starts with, and that a save closes it
// whatever the back end said.
#include "end_day_view_fixture.h"

#include "end_day_report_module/view/widgets/open_balance_dialog.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/modal_backdrop.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using endday::OpenBalanceDialog;

// All tests share one host window, shown once at the start, and parent their dialogs to it. A
// dialog built on the stack goes when its test returns; one from openAdd or openUpdate may outlive
// it and is left to cleanup().
class TestOpenBalanceDialog : public QObject {
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip all the tests, so none of them has to ask again
    // whether the texts or the host are ready.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(eodtest::prepareTexts(m_dir));
        QVERIFY(eodtest::showHost(m_host));
    }

    // Runs after each table row, not just after each test. The add dialog refuses to be dismissed
    // and so is still up when its rows end; left there, it would sit modal over the host in the
    // next row. Deleting it directly takes effect before that row starts, which a deferred delete
    // would not promise.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<OpenBalanceDialog *>(widget))
                delete dialog;
    }

    void fieldHoldsOnlyAnAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::newRow("amount") << "12.50"
                                << "12.50";
        // Only the second point is refused, not what follows it: after "1.2" the point is dropped
        // and the 3 is taken, which gives "1.23".
        QTest::newRow("second point") << "1.2.3"
                                      << "1.23";
        QTest::newRow("letters") << "a1b2"
                                 << "12";
        QTest::newRow("minus") << "-5"
                               << "5";
        // A leading point is kept as typed, with no zero put before it.
        QTest::newRow("point first") << ".5"
                                     << ".5";
    }

    void fieldHoldsOnlyAnAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        OpenBalanceDialog dialog(false, {}, &m_host);
        dialog.show();
        // The characters arrive as separate key presses, so the field judges each against what it
        // already holds instead of the whole text at once.
        QTest::keyClicks(dialog.amountField(), typed);
        QCOMPARE(dialog.amountField()->text(), held);
    }

    void dismissing_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("add, Escape") << false << true;
        QTest::newRow("add, tap outside") << false << false;
        QTest::newRow("update, Escape") << true << true;
        QTest::newRow("update, tap outside") << true << false;
    }

    // Only the update dialog goes away without an answer.
    void dismissing()
    {
        QFETCH(bool, update);
        QFETCH(bool, byEscape);
        // A closing dialog may delete itself. The guarded pointer then turns null, where a plain
        // one would dangle in the checks below.
        QPointer<OpenBalanceDialog> dialog =
            update ? OpenBalanceDialog::openUpdate(&m_host, {}) : OpenBalanceDialog::openAdd(&m_host, {});
        QVERIFY(dialog->isVisible());
        // The close button follows the same rule as the other ways out: it is there in update mode
        // and hidden in add mode.
        QCOMPARE(dialog->closeButton()->isVisibleTo(dialog), update);
        if (byEscape) {
            QTest::keyClick(dialog->amountField(), Qt::Key_Escape);
        } else {
            // A tap on the window beside the dialog: the update dialog's
            // layer takes it; under the modal add dialog it reaches nothing.
            QWidget *layer = m_host.findChild<QWidget *>(QStringLiteral("dismissLayer"));
            // The search by name doubles as a check: the layer must exist for the update dialog
            // and must not for the add dialog.
            QCOMPARE(layer != nullptr, update);
            // The point lies near the top left corner of the layer, or of the host where there is
            // no layer.
            QTest::mouseClick(layer ? layer : &m_host, Qt::LeftButton, {}, QPoint(5, 5));
        }
        // Gone means either deleted or hidden. The null test has to come first, as the pointer may
        // be empty by now.
        QCOMPARE(!dialog || !dialog->isVisible(), update);
        if (!update) {
            // Neither does the window's own close.
            dialog->close();
            QVERIFY(dialog->isVisible());
        }
    }

    void updateStartsWithTheStoredBalance_data()
    {
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two places") << "2"
                                    << "12.5"
                                    << "12.50";
        // A whole number is filled up to the set number of places, so "1500" with three places
        // shows as 1500.000.
        QTest::newRow("three places") << "3"
                                      << "1500"
                                      << "1500.000";
        // A stored text that is no number shows as zero in the set number of places instead of
        // being put in the field as it is.
        QTest::newRow("unreadable") << "2"
                                    << "abc"
                                    << "0.00";
        QTest::newRow("empty") << "2"
                               << ""
                               << "0.00";
    }

    void updateStartsWithTheStoredBalance()
    {
        QFETCH(QString, decimals);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // Both preferences must be in place before the dialog is built: the field is checked right
        // after construction, without the dialog ever being shown.
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(decimals)));
        QVERIFY(QCoro::waitFor(AppPref::setOpenBalance(stored)));
        OpenBalanceDialog update(true, {}, &m_host);
        QCOMPARE(update.amountField()->text(), shown);
        QCOMPARE(update.actionButton()->text(), l10n::tr("update"));
        OpenBalanceDialog add(false, {}, &m_host);
        // The stored balance is still set at this point, so the empty field shows that add mode
        // ignores it.
        QVERIFY(add.amountField()->text().isEmpty());
        QCOMPARE(add.amountField()->placeholderText(), l10n::tr("order_detail_enter_opening_balance"));
        QCOMPARE(add.actionButton()->text(), l10n::tr("submit"));
        // The preference outlasts this row, so the number of places goes back to two for whatever
        // runs next.
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
    }

    // The back end refuses the save: the provider says so, and the add
    // dialog closes all the same (it comes back with the next fetch).
    void aSaveClosesTheDialog()
    {
        eodtest::Backend backend;
        QVERIFY(backend.start());
        QPointer<OpenBalanceDialog> dialog = OpenBalanceDialog::openAdd(&m_host, backend.services());
        QTest::keyClicks(dialog->amountField(), QStringLiteral("250"));
        QTest::mouseClick(dialog->actionButton(), Qt::LeftButton);
        // The save runs asynchronously, so this keeps the event loop turning until the dialog is
        // hidden or deleted, or the wait times out.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // The refused save must also lower the busy flag; a dialog that closed while the flag
        // stayed up would pass the check above.
        QVERIFY(!backend.provider->isOpeningBalanceBusy());
    }

private:
    QTemporaryDir m_dir;
    QWidget m_host;
};

// Creates a full application object, which the host window and the dialogs need.
QTEST_MAIN(TestOpenBalanceDialog)
#include "tst_open_balance_dialog.moc"
