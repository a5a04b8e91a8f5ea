// The refund, void and admin-redirect dialogs driven with clicks and keys,
// and the backdrop that sets modal dialogs off from the screen.
#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "engine/channel_registry.h"
#include "shared/dialogs/redirect_admin_dialog.h"
#include "shared/dialogs/refund_order_dialog.h"
#include "shared/dialogs/modal_backdrop.h"
#include "shared/dialogs/void_order_dialog.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Drives the dialogs as a user would and reads back what they answer, once through dialogs built
// on the stack and once through the static ask functions, whose answer arrives later through the
// event loop. The tests share one window, which is the parent of most dialogs, hosts the toasts
// and is the surface whose dimming is measured. It has to be shown and set as the toast host
// before the first test, and toasts are cleared before each one. Platform calls are caught by a
// handler registered inside the test that needs it.
class TestSharedDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void refundNeedsAReasonAndTrimsIt();
    void refundReasonStopsAtOneHundred();
    void refundClosedWithoutAReason();
    void voidAnswers_data();
    void voidAnswers();
    void askWaitsWithoutBlocking_data();
    void askWaitsWithoutBlocking();
    void refundAskGivesTheReason();
    void redirectOpensTheAdminPanelThenCloses();
    void modalDialogsDimTheirWindow_data();
    void modalDialogsDimTheirWindow();

private:
    QWidget m_window;
};

void TestSharedDialogs::initTestCase()
{
    m_window.resize(900, 700);
    m_window.show();
    CustomToast::setHost(&m_window);
    // Applied to the whole application, so the dialogs are tested with the style sheet and event
    // handling it brings.
    AppStyle::apply(*qApp);
}

void TestSharedDialogs::init()
{
    CustomToast::closeAll();
}

// The first click finds four spaces, which trim to nothing, so the dialog stays open and shows a
// toast. The field keeps them, so the second click sees "    damaged  " and gives "damaged".
void TestSharedDialogs::refundNeedsAReasonAndTrimsIt()
{
    RefundOrderDialog dialog(&m_window);
    dialog.open();
    QTest::keyClicks(dialog.reasonField(), QStringLiteral("    "));
    QTest::mouseClick(dialog.refundButton(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.reason(), std::nullopt);
    QCOMPARE(CustomToast::shown().size(), 1);
    // This class loads no texts, so toasts and buttons are compared by their text keys.
    QCOMPARE(CustomToast::shown().first().message, QStringLiteral("setting_reason_cannot_be_empty"));
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);

    QTest::keyClicks(dialog.reasonField(), QStringLiteral("damaged  "));
    QTest::mouseClick(dialog.refundButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.reason(), std::optional<QString>(QStringLiteral("damaged")));
}

// After 99 characters one place is left: of "bcdef" only the b is kept, and the counter stops at
// 100/100.
void TestSharedDialogs::refundReasonStopsAtOneHundred()
{
    RefundOrderDialog dialog(&m_window);
    dialog.open();
    QTest::keyClicks(dialog.reasonField(), QString(99, QLatin1Char('a')));
    QCOMPARE(dialog.counter()->text(), QStringLiteral("99/100"));
    QTest::keyClicks(dialog.reasonField(), QStringLiteral("bcdef"));
    QCOMPARE(dialog.reasonField()->toPlainText(), QString(99, QLatin1Char('a')) + QLatin1Char('b'));
    QCOMPARE(dialog.counter()->text(), QStringLiteral("100/100"));
    // A paste past the limit is cut as well.
    dialog.reasonField()->setPlainText(QString(150, QLatin1Char('x')));
    // Of the 150 characters set at once, 100 remain, so the limit holds for text set by code as
    // well as for typed keys.
    QCOMPARE(dialog.reasonField()->toPlainText().size(), 100);
    dialog.reject();
}

// Typed text becomes a reason through the refund button alone. The close button and Escape both
// leave the reason empty, even with text in the field.
void TestSharedDialogs::refundClosedWithoutAReason()
{
    RefundOrderDialog dialog(&m_window);
    dialog.open();
    QTest::keyClicks(dialog.reasonField(), QStringLiteral("typed, then closed"));
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.reason(), std::nullopt);

    RefundOrderDialog escaped(&m_window);
    escaped.open();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QVERIFY(!escaped.isVisible());
    QCOMPARE(escaped.reason(), std::nullopt);
}

void TestSharedDialogs::voidAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");   // -1: nothing
    QTest::newRow("yes") << "yes" << 1;
    QTest::newRow("no") << "no" << 0;
    // The close control counts as a "no", while Escape below gives no answer at all. Callers can
    // tell the two apart.
    QTest::newRow("close control") << "close" << 0;
    QTest::newRow("dismissed") << "escape" << -1;
}

void TestSharedDialogs::voidAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    VoidOrderDialog dialog(&m_window);
    dialog.open();
    QCOMPARE(dialog.yesButton()->text(), QStringLiteral("online_order_yes"));
    if (how == QStringLiteral("yes"))
        QTest::mouseClick(dialog.yesButton(), Qt::LeftButton);
    else if (how == QStringLiteral("no"))
        QTest::mouseClick(dialog.noButton(), Qt::LeftButton);
    else if (how == QStringLiteral("close"))
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    // Maps the table's number to the three possible answers: 1 is true, 0 is false and -1 is an
    // empty optional.
    const std::optional<bool> expected = answer < 0 ? std::nullopt : std::optional<bool>(answer == 1);
    QCOMPARE(dialog.answer(), expected);
}

void TestSharedDialogs::askWaitsWithoutBlocking_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");   // -1: nothing
    QTest::newRow("yes") << "yes" << 1;
    QTest::newRow("no") << "no" << 0;
    QTest::newRow("dismissed") << "escape" << -1;
    QTest::newRow("its window closed first") << "parent gone" << -1;
}

// The question returns at once and its answer arrives when the dialog has
// closed; the dialog is deleted afterwards, also when its window went first.
void TestSharedDialogs::askWaitsWithoutBlocking()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    // A window of its own, so that the last row can delete it without taking the shared window
    // along.
    auto *parent = new QWidget(&m_window);
    parent->show();
    bool ended = false;
    std::optional<bool> got;
    // The callback runs when the question's task has finished. It writes to this test's locals,
    // which is why the test waits for ended further down.
    QCoro::connect(VoidOrderDialog::ask(parent), this, [&](std::optional<bool> result) {
        ended = true;
        got = result;
    });
    // ask has already created and opened the dialog as a child of parent, so it can be found at
    // once. The QPointer turns null when the dialog is deleted, which the check at the end relies
    // on.
    QPointer<VoidOrderDialog> dialog = parent->findChild<VoidOrderDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!ended);
    if (how == QStringLiteral("yes"))
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
    else if (how == QStringLiteral("no"))
        QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
    else if (how == QStringLiteral("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        delete parent;
    QTRY_VERIFY(ended);
    const std::optional<bool> expected = answer < 0 ? std::nullopt : std::optional<bool>(answer == 1);
    QCOMPARE(got, expected);
    // The dialog may be deleted a little after its answer was delivered, so this is polled too.
    QTRY_VERIFY(!dialog);
    // In the "parent gone" row the window was already deleted above, and a second delete would be
    // undefined.
    if (how != QStringLiteral("parent gone"))
        delete parent;
}

void TestSharedDialogs::refundAskGivesTheReason()
{
    bool ended = false;
    std::optional<QString> got;
    QCoro::connect(RefundOrderDialog::ask(&m_window), this, [&](std::optional<QString> result) {
        ended = true;
        got = result;
    });
    QPointer<RefundOrderDialog> dialog = m_window.findChild<RefundOrderDialog *>();
    QVERIFY(dialog);
    // The blanks around the text are trimmed, so the answer is "cold food". This matches what
    // reason() gives for a dialog opened directly.
    QTest::keyClicks(dialog->reasonField(), QStringLiteral(" cold food "));
    QTest::mouseClick(dialog->refundButton(), Qt::LeftButton);
    QTRY_VERIFY(ended);
    QCOMPARE(got, std::optional<QString>(QStringLiteral("cold food")));
    QTRY_VERIFY(!dialog);
}

void TestSharedDialogs::redirectOpensTheAdminPanelThenCloses()
{
    engine::ChannelRegistry channels;
    QList<QVariantMap> launched;
    // Keeps the reply unanswered, so the test itself decides when the platform has responded.
    engine::ReplyCallback pendingReply;
    channels.setPlatformHandler(QString::fromLatin1(engine::channels::kUrlLauncher),
                                [&](const engine::MethodCall &call, engine::ReplyCallback reply) {
                                    QCOMPARE(call.method, QStringLiteral("launch"));
                                    launched.append(call.arguments.toMap());
                                    pendingReply = std::move(reply);
                                });
    // From here on the platform calls go to the local registry and so to the handler above. No
    // browser is opened.
    platform::bindChannels(&channels);

    RedirectAdminDialog dialog(QUrl(QStringLiteral("https://admin.invalid/")), &m_window);
    dialog.open();
    QCOMPARE(dialog.goButton()->text(), QStringLiteral("go_to_admin_panel"));
    QTest::mouseClick(dialog.goButton(), Qt::LeftButton);
    // The launch call may come after the click has returned, so the count is polled.
    QTRY_COMPARE_WITH_TIMEOUT(launched.size(), 1, 5000);
    QCOMPARE(launched.first().value(QStringLiteral("url")).toString(), QStringLiteral("https://admin.invalid/"));
    // It waits for the platform's answer before closing.
    QVERIFY(dialog.isVisible());
    pendingReply(engine::MethodResult::success(true));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);
    // The registry is a local variable, so the binding is removed before it goes out of scope.
    platform::bindChannels(nullptr);
}

void TestSharedDialogs::modalDialogsDimTheirWindow_data()
{
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("parented");
    QTest::addColumn<bool>("dimmed");
    // Dimming needs both a modal dialog and a parent window. Each of the other two rows takes one
    // of them away.
    QTest::newRow("modal over the window") << true << true << true;
    QTest::newRow("not modal") << false << true << false;
    QTest::newRow("modal without a parent") << true << false << false;
}

void TestSharedDialogs::modalDialogsDimTheirWindow()
{
    QFETCH(bool, modal);
    QFETCH(bool, parented);
    QFETCH(bool, dimmed);
    QDialog dialog(parented ? &m_window : nullptr);
    dialog.resize(300, 200);
    dialog.setModal(modal);
    dialog.show();
    // The dialog must really be on screen before the backdrop and the pixels are looked at.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *layer = ModalBackdrop::layerOf(&dialog);
    QCOMPARE(bool(layer), dimmed);
    // The window's own pixels, away from where the dialog stands.
    const QImage seen = m_window.grab().toImage();
    // Two pixels in from the lower right corner. The grab draws the window and its children but
    // not the dialog, which is a window of its own, so a darker corner comes from the backdrop.
    const QColor corner = seen.pixelColor(seen.width() - 2, seen.height() - 2);
    // Lightness runs from 0 to 255. The undimmed window is expected at 230 or above, the dimmed
    // one below it.
    QCOMPARE(corner.lightness() < 230, dimmed);
    if (layer) {
        // Inside the window: no see-through top-level that a display without
        // a compositor would draw black.
        QVERIFY(!layer->isWindow());
        QCOMPARE(layer->parentWidget(), &m_window);
        // A child's geometry is given in its parent's coordinates, so equality with rect() means
        // that the layer covers the whole window.
        QCOMPARE(layer->geometry(), m_window.rect());
        QVERIFY(QApplication::topLevelWidgets().contains(&dialog));
    }
    dialog.reject();
    // The dialog must have lost its layer as soon as reject returns. The widget itself may be
    // deleted later, so the next check polls until no backdrop is left in the window.
    QVERIFY(!ModalBackdrop::layerOf(&dialog));
    QTRY_VERIFY(m_window.findChildren<QWidget *>(QStringLiteral("modalBackdrop")).isEmpty());
}

// The application object is created before the test object, as its QWidget member requires.
QTEST_MAIN(TestSharedDialogs)
#include "tst_shared_dialogs.moc"
