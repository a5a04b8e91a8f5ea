// The confirmation before a held order is deleted: only "delete" says yes.

#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "ordering_module/ordering/view/widgets/hold_orders/delete_hold_order_dialog.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

using ordering::DeleteHoldOrderDialog;

class TestHoldOrderDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void confirm_data();
    void confirm();
};

void TestHoldOrderDialog::initTestCase()
{
    // The root has to be set before the load below, which reads the English texts that the button
    // labels are compared with.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
}

void TestHoldOrderDialog::confirm_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("delete") << "delete" << true;
    QTest::newRow("cancel") << "cancel" << false;
    // Closing by keyboard without pressing a button has to count as a no.
    QTest::newRow("escape") << "escape" << false;
}

void TestHoldOrderDialog::confirm()
{
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QWidget host;
    host.show();
    // Left unset until the callback runs, so "not answered yet" can be told from an answer of
    // false.
    std::optional<bool> answered;
    // The question opens without blocking; its answer comes once it closes.
    QCoro::connect(DeleteHoldOrderDialog::confirm(&host), &host, [&](bool result) { answered = result; });
    QPointer<DeleteHoldOrderDialog> dialog = host.findChild<DeleteHoldOrderDialog *>();
    QVERIFY(dialog);
    // An answer this early would mean that the question did not wait for a button or key.
    QVERIFY(!answered);
    QCOMPARE(dialog->cancelButton()->text() + QLatin1Char('|') + dialog->deleteButton()->text(),
             QStringLiteral("Cancel|Delete"));
    if (answer == QLatin1String("delete"))
        dialog->deleteButton()->click();
    else if (answer == QLatin1String("cancel"))
        dialog->cancelButton()->click();
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(answered.has_value());
    QCOMPARE(*answered, yes);
    // The dialog must also delete itself; otherwise each question would leave another child on the
    // host.
    QTRY_VERIFY(!dialog);
}

QTEST_MAIN(TestHoldOrderDialog)
#include "tst_hold_order_dialog.moc"
