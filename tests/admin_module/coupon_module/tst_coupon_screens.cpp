// The coupon screens against the back end's stand-in: a coupon of 10 % typed
// into the form is what the stand-in keeps and the list shows, with amounts
// in the shop's currency; a save the back end does not take keeps the
// input; an edit opens filled, its code fixed; a busy save or delete button
// spins and sends nothing more; a narrow card ends in its delete and edit
// buttons.
#include "admin_module/coupon_module/coupon_provider.h"
#include "admin_module/coupon_module/view/add_coupon_screen.h"
#include "admin_module/coupon_module/view/coupon_form_body.h"
#include "admin_module/coupon_module/view/coupon_screen.h"
#include "admin_module/coupon_module/view/delete_coupon_dialog.h"
#include "backend_stub.h"
#include "coupon_test_boxes.h"
#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "shared/controls/busy_button.h"
#include "shared/loader/common_loader.h"
#include "support/ui_lookups.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QVariantAnimation>

namespace {

using Json = nlohmann::ordered_json;

Json storedCoupon(const BackendStub &stub, const QString &code)
{
    // value() returns a copy, so the loop walks a snapshot; data without a "coupons" key gives an
    // empty array and no turns.
    for (const Json &c : stub.seed().value("coupons", Json::array()))
        if (c.value("couponcode", std::string()) == code.toStdString())
            return c;
    return nullptr;
}

// Counts rather than finds, so that a save sent twice shows up as 2 where storedCoupon() would
// look the same.
int storedCount(const BackendStub &stub, const QString &code)
{
    int count = 0;
    for (const Json &c : stub.seed().value("coupons", Json::array()))
        count += c.value("couponcode", std::string()) == code.toStdString() ? 1 : 0;
    return count;
}

}   // namespace

class TestCouponScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_host.start();
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("€")));
    }

    // Builds from the bottom up, since each object is constructed from the one before it. It ends
    // only when the list page shows, because the tests go straight to row 0 or the add button.
    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A failed check inside start() returns only from start(), so init() has to ask before it
        // uses m_port.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        // ++m_run gives boxes1, boxes2 and so on, so no test reads coupons an earlier one stored
        // locally.
        m_boxes.openIn(m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run)));
        m_repository = std::make_unique<coupon::CouponRepository>(*m_client, *m_boxes.local);
        m_coupons = std::make_unique<coupon::CouponProvider>(*m_repository);
        m_screen = new coupon::CouponScreen(*m_coupons);
        navigatorKey().push(m_screen);
        QTRY_COMPARE(m_screen->shownPage(), 2);
    }

    // The screens go before the provider they were built on. The repository and client stay until
    // the next init() replaces them.
    void cleanup()
    {
        // The narrow card test leaves the window 400 wide; the others expect the wide table.
        m_host.resize(1280);
        m_host.clear();
        m_coupons.reset();
        m_stub.reset();
    }

    void aCouponTypedInIsKeptAndListed()
    {
        coupon::CouponFormBody *form = openNewForm();
        QVERIFY(form);
        fill(form, "Ten off", "TEN10", "Ten percent off", "20", "10");
        QVERIFY(form->submitButton()->isEnabled());
        // The click handler runs inside mouseClick(), but the reply needs the event loop. The busy
        // checks therefore come straight after it, before anything waits.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // While the save runs the button spins and a second press sends nothing.
        QVERIFY(form->submitButton()->isBusy());
        QCOMPARE(form->submitButton()->findChild<ProgressSpinner *>()->sizeHint(), QSize(20, 20));
        QVERIFY(!form->submitButton()->isEnabled());
        // The proof that this press sent nothing comes later: exactly one success toast and a
        // stored count of 1.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                     QStringList{QStringLiteral("Coupon added successfully")});
        QCOMPARE(storedCount(*m_stub, QStringLiteral("TEN10")), 1);
        QVERIFY(!form->submitButton()->isBusy());
        QCOMPARE(form->submitButton()->text(), QStringLiteral("Add Coupon"));
        const Json kept = storedCoupon(*m_stub, QStringLiteral("TEN10"));
        // The fallbacks 0 and the empty string differ from the expected values, so a key missing
        // from the saved coupon fails the test too. Here 1 stands for the percentage choice, and
        // "1, 2" is the two ticked method boxes joined.
        QCOMPARE(kept.value("discount_in", 0), 1);
        QCOMPARE(kept.value("order_method", std::string()), std::string("1, 2"));
        QCOMPARE(kept.value("specific_to", 0), 1);
        // The page stays for the next coupon, empty and back to its start.
        QCOMPARE(navigatorKey().current(), form->parentWidget()->parentWidget()->parentWidget());
        QVERIFY(form->nameEdit()->text().isEmpty());
        QVERIFY(!form->percentageChoice()->isChecked());
        QVERIFY(!form->methodBox(1)->isChecked());
        QVERIFY(!form->submitButton()->isEnabled());

        navigatorKey().pop();
        QTRY_COMPARE(m_screen->shownPage(), 2);
        const QAbstractItemModel *rows = m_screen->view()->model();
        // Stays -1 when no row has the code. Column 2 holds the code, 3 the discount and 4 the
        // minimum, so the typed 10 and 20 must read "10 %" and "€20".
        int row = -1;
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->index(r, 2).data().toString() == QLatin1String("TEN10"))
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(rows->index(row, 3).data().toString(), QStringLiteral("10 %"));
        QCOMPARE(rows->index(row, 4).data().toString(), QStringLiteral("€20"));
        QCOMPARE(rows->index(0, 3).data().toString(), QStringLiteral("10 %"));   // the seed's WELCOME10
    }

    void aSaveNotTakenKeepsTheInput()
    {
        coupon::CouponFormBody *form = openNewForm();
        QVERIFY(form);
        fill(form, "Ten off", "TEN10", "Ten percent off", "20", "10");
        m_stub.reset();   // the back end is gone
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!testsupport::toastTexts(CustomToast::Kind::Failure).isEmpty());
        // Means something only after the failure toast is out; before that, no save would have
        // finished either way.
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
        QCOMPARE(form->codeEdit()->text(), QStringLiteral("TEN10"));
        QCOMPARE(form->discountEdit()->text(), QStringLiteral("10"));
        QVERIFY(form->methodBox(2)->isChecked());
        // Waits, as the button may come back a little after the toast; enabled again, the kept
        // input can be sent once more.
        QTRY_VERIFY(form->submitButton()->isEnabled());
    }

    void anEditOpensFilledWithItsCodeFixed()
    {
        // A table view takes its mouse events on the viewport, and editRect() is in the viewport's
        // coordinates. The page is pushed during the click, so the next line can read it without
        // waiting.
        QTest::mouseClick(m_screen->view()->viewport(), Qt::LeftButton, {}, m_screen->editRect(0).center());
        auto *page = qobject_cast<coupon::AddCouponScreen *>(navigatorKey().current());
        QVERIFY(page);
        coupon::CouponFormBody *form = page->form();
        QCOMPARE(form->codeEdit()->text(), QStringLiteral("WELCOME10"));
        QVERIFY(form->codeEdit()->isReadOnly());
        QVERIFY(form->percentageChoice()->isChecked());
        QVERIFY(form->methodBox(1)->isChecked() && form->methodBox(2)->isChecked() && form->methodBox(5)->isChecked());
        QTRY_VERIFY(form->submitButton()->isEnabled());
        QCOMPARE(form->submitButton()->text(), QStringLiteral("Update Coupon"));
    }

    void theDeleteButtonSpinsUntilTheCouponIsGone()
    {
        QVERIFY(!m_coupons->coupons().isEmpty());
        // Id and code are copied out first, since the deletion removes the coupon from the list
        // they are read from.
        const int id = m_coupons->coupons().front().id;
        const QString code = m_coupons->coupons().front().couponCode;
        auto *dialog = new coupon::DeleteCouponDialog(*m_coupons, id, &m_host.window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog deletes itself on closing, so the wait below must test this pointer for null
        // before asking whether it is visible.
        QPointer<coupon::DeleteCouponDialog> shown(dialog);
        dialog->open();
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        QVERIFY(dialog->deleteButton()->isBusy());
        QVERIFY(!dialog->deleteButton()->isEnabled());
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown || !shown->isVisible());
        QCOMPARE(storedCount(*m_stub, code), 0);
    }

    // On a narrow window a coupon is a card: its switch on the first line,
    // its delete and edit buttons side by side at the foot. Delete opens the
    // dialog, which grows in over 100 ms; edit opens the filled form.
    void aNarrowCardEndsInItsDeleteAndEditButtons()
    {
        m_host.resize(400);
        // The delete area is wider than 100 only in the card layout, so this waits for the
        // relayout before the rectangles are read.
        QTRY_VERIFY(m_screen->deleteRect(0).width() > 100);
        const QRect remove = m_screen->deleteRect(0);
        const QRect edit = m_screen->editRect(0);
        QCOMPARE(edit.top(), remove.top());
        QCOMPARE(edit.size(), remove.size());
        // QRect's right() and bottom() are the last pixel inside, so a strict comparison means no
        // overlap, though the two may touch.
        QVERIFY(remove.right() < edit.left());
        QVERIFY(m_screen->switchRect(0).bottom() < remove.top());
        // Both buttons lie in view without scrolling, so the clicks at their centres reach them.
        QVERIFY(m_screen->view()->viewport()->rect().contains(edit.united(remove)));

        QTest::mouseClick(m_screen->view()->viewport(), Qt::LeftButton, {}, remove.center());
        auto *dialog = m_host.window().findChild<coupon::DeleteCouponDialog *>();
        QVERIFY(dialog);
        const auto *cover = dialog->findChild<QWidget *>(QStringLiteral("growCover"));
        QVERIFY(cover);
        const auto *grow = cover->findChild<QVariantAnimation *>();
        QCOMPARE(grow->duration(), 100);
        QCOMPARE(grow->easingCurve().type(), QEasingCurve::OutQuad);
        QTRY_COMPARE(grow->currentTime(), 100);
        QTRY_VERIFY(!cover->isVisible());
        dialog->reject();
        // Waits because a dialog that deletes itself on closing goes only when the event loop
        // runs.
        QTRY_VERIFY(!m_host.window().findChild<coupon::DeleteCouponDialog *>());
        QVERIFY(!m_coupons->coupons().isEmpty());

        QTest::mouseClick(m_screen->view()->viewport(), Qt::LeftButton, {}, edit.center());
        auto *page = qobject_cast<coupon::AddCouponScreen *>(navigatorKey().current());
        QVERIFY(page);
        QCOMPARE(page->form()->codeEdit()->text(), m_coupons->coupons().front().couponCode);
    }

private:
    // Returns null when the click did not lead to the add page. QVERIFY cannot be used in a
    // function that returns a value, so the callers check.
    coupon::CouponFormBody *openNewForm()
    {
        QTest::mouseClick(m_screen->addButton(), Qt::LeftButton);
        auto *page = qobject_cast<coupon::AddCouponScreen *>(navigatorKey().current());
        return page ? page->form() : nullptr;
    }

    // Expects an empty form: keyClicks() adds to the text already there, and click() toggles a
    // method box, so a ticked one would be cleared. Real key events make validators and change
    // handlers run as they do for a user.
    static void fill(coupon::CouponFormBody *form, const char *name, const char *code, const char *description,
                     const char *minimum, const char *discount)
    {
        QTest::mouseClick(form->percentageChoice(), Qt::LeftButton);
        QTest::keyClicks(form->nameEdit(), QString::fromUtf8(name));
        QTest::keyClicks(form->codeEdit(), QString::fromUtf8(code));
        QTest::keyClicks(form->descriptionEdit(), QString::fromUtf8(description));
        QTest::keyClicks(form->minimumEdit(), QString::fromUtf8(minimum));
        QTest::keyClicks(form->discountEdit(), QString::fromUtf8(discount));
        form->methodBox(1)->click();
        form->methodBox(2)->click();
    }

    testsupport::SettingsScreenHost m_host;
    // Declared before the boxes, so it is destroyed after them and the folder is removed last.
    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    // From here the order matters at destruction, which runs backwards: provider, repository,
    // boxes, client, each before what it was built on.
    std::unique_ptr<ApiClient> m_client;
    coupontest::Boxes m_boxes;
    std::unique_ptr<coupon::CouponRepository> m_repository;
    std::unique_ptr<coupon::CouponProvider> m_coupons;
    coupon::CouponScreen *m_screen = nullptr;
    int m_run = 0;
};

TABLORIX_GUARDED_TEST_MAIN(TestCouponScreens)
#include "tst_coupon_screens.moc"
