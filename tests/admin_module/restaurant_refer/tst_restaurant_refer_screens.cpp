// The referral programme's screens: the check button that sends one create
// however often it is pressed, the form's errors, the restaurant search's
// debounce and late answers, the referral list's actions by status, the
// details' progress, the claim dialog's choice of service, the promo card
// picture (size, QR code, file), the timeline joints, and the shell's pages
// against the stand-in.
#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/repository/restaurant_refer_repository.h"
#include "admin_module/restaurant_refer/view/screen/my_referrals_screen.h"
#include "admin_module/restaurant_refer/view/screen/promo_card_screen.h"
#include "admin_module/restaurant_refer/view/screen/refer_restaurant_screen.h"
#include "admin_module/restaurant_refer/view/screen/restaurant_refer_screen.h"
#include "admin_module/restaurant_refer/view/widget/claim_reward_dialog.h"
#include "admin_module/restaurant_refer/view/widget/intro_share_card.h"
#include "admin_module/restaurant_refer/view/widget/promo_card_painter.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"

#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/toast/custom_toast.h"
#include "referral_sandbox.h"
#include "support/api_at.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/manual_timers.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <nlohmann/json.hpp>

// The decoded text as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace restaurantrefer;
using Json = nlohmann::ordered_json;

namespace {

using referraltest::ok;

// Flattens the picture, turns it to grey and gives it to ZXing. The result is empty when no code
// is found, so a comparison with an expected text then fails.
QString decoded(const QImage &picture)
{
    // A new QImage holds uninitialised pixels, so the fill has to come before the drawing. The
    // white also stands behind see-through parts of the picture, which would otherwise turn into
    // whatever grey their hidden colour gives.
    QImage paper(picture.size(), QImage::Format_ARGB32);
    paper.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted and reassigned; an image
        // must not be replaced while a painter is still active on it.
        QPainter painter(&paper);
        painter.drawImage(0, 0, picture);
    }
    // Grayscale8 has one brightness byte per pixel, which is the layout that ImageFormat::Lum
    // announces to ZXing in the view below.
    paper = paper.convertToFormat(QImage::Format_Grayscale8);
    // The row length is passed because QImage pads its rows to four bytes: a picture 1001 pixels
    // wide has rows of 1004 bytes, and reading it as tightly packed would slant the code. The view
    // does not own the pixels, so the paper image has to live until the read is done.
    const ZXing::ImageView view(paper.constBits(), paper.width(), paper.height(), ZXing::ImageFormat::Lum,
                                int(paper.bytesPerLine()));
    return QString::fromStdString(ZXing::ReadBarcode(view).text());
}

// The chain that a test talks through: fake server, client, repository, provider. The members
// refer to the ones declared before them, so their order matters: they are built from the top down
// and destroyed from the bottom up, and the provider goes before the repository and client it
// works with.
struct Fixture {
    Fixture() : client(testsupport::settingsAt(server.baseUrl())), repository(client), provider(repository)
    {
        started = server.start();
        // The client was built in the initialiser list, before the server was started. It gets its
        // settings again here so that it uses the address the server has once it is running.
        client.setSettings(testsupport::settingsAt(server.baseUrl()));
    }

    testsupport::FakeHttpServer server;
    // Kept for the tests to check with QVERIFY. A failed check inside the constructor would by
    // default only leave the constructor, and the test would run on without a server.
    bool started = false;
    ApiClient client;
    RestaurantReferRepository repository;
    RestaurantReferProvider provider;
};

// Looks through all descendants of the root, not just its direct children. Callers take value(0),
// which gives a null pointer for an empty list where at(0) or first() would assert.
QList<QPushButton *> named(QWidget *root, const QString &name)
{
    QList<QPushButton *> found;
    for (QPushButton *button : root->findChildren<QPushButton *>(name))
        found.append(button);
    return found;
}

}   // namespace

// The tests put their pages into one shared window and build their own provider, so state does not
// pass from one test to the next through the provider. What they do share, the window and the
// toasts, is cleared by init() and cleanup() around each test row.
class TestRestaurantReferScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_sandbox.open(); }

    // Several tests compare the newest toast, so one left by an earlier test must not be there to
    // be read.
    void init() { CustomToast::closeAll(); }

    // Runs after a failed test too, so a test that returns early at a QVERIFY need not delete its
    // page.
    void cleanup()
    {
        // Only direct children are listed, because deleting a page deletes its own children with
        // it; a recursive list would then hold pointers to widgets already gone. The list is made
        // before the loop, so removing children does not disturb the iteration.
        for (QWidget *child : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            delete child;
    }

    // A second press while the check runs must not register the restaurant twice.
    void checkButtonSendsOneCreate()
    {
        // The reply to the create is held back, which stretches the time the check is running so
        // that the further presses fall inside it. Letting it go then shows that the form comes
        // back to life and that sharing opens.
        Fixture f;
        QVERIFY(f.started);
        testsupport::CannedReply held =
            testsupport::CannedReply::json(R"({"success":true,"data":{"duplicate":false}})");
        // Without this the answer could arrive before the second press, and the test would no
        // longer show anything about presses during a running check.
        held.held = true;
        f.server.reply("POST", QStringLiteral("/api/referral/create"), held);
        f.server.reply("GET", QStringLiteral("/api/referral/list"),
                       testsupport::CannedReply::json(ok({{"list", Json::array()}})));
        auto *page = new ReferRestaurantScreen(f.provider, makeIntervalTimer, &m_window);
        page->resize(1000, 700);
        page->show();
        QTest::keyClicks(page->search()->input(), QStringLiteral("Blue Door"));
        QTest::keyClicks(page->phone()->input(), QStringLiteral("9876543210"));
        QTest::keyClicks(page->email()->input(), QStringLiteral("owner@bluedoor.test"));
        QTest::mouseClick(page->checkButton(), Qt::LeftButton);
        // Waits until the create has really reached the server; only then is the check known to be
        // in flight.
        QTRY_COMPARE(f.server.heldCount(), 1);
        QVERIFY(!page->checkButton()->isEnabled());
        // The disabled button swallows this click, so the direct call that follows is what tests
        // the guard in checkAndContinue() itself.
        QTest::mouseClick(page->checkButton(), Qt::LeftButton);
        page->checkAndContinue();   // also when asked directly
        // A second create would need a moment to arrive. Comparing at once would pass with a count
        // of 1 even if another request were on its way.
        QTest::qWait(50);
        QCOMPARE(f.server.requestsTo(QStringLiteral("/api/referral/create")).size(), 1);
        f.server.releaseHeld();
        // The held answer says "duplicate": false, and that is the case in which sharing is
        // unlocked.
        QTRY_VERIFY(f.provider.isSharingUnlocked());
        QTRY_VERIFY(page->checkButton()->isEnabled());
        // Sharing unlocked: WhatsApp and e-mail are usable; one more letter locks them.
        QTRY_VERIFY(page->shareCard()->whatsAppButton()->isEnabled());
        QVERIFY(page->shareCard()->emailButton()->isEnabled());
        QTest::keyClicks(page->email()->input(), QStringLiteral("x"));
        QVERIFY(!page->shareCard()->emailButton()->isEnabled());
        QVERIFY(!page->shareCard()->whatsAppButton()->isEnabled());
    }

    // An empty expected error means that the label must be hidden. The rows show that both fields
    // are checked in one press: with both missing, both messages appear, not just the first.
    void formErrors_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phoneError");
        QTest::addColumn<QString>("emailError");
        QTest::newRow("empty e-mail, number given") << "9876543210"
                                                    << ""
                                                    << ""
                                                    << "Please enter a email";
        QTest::newRow("short number") << "98765"
                                      << "a@b.test"
                                      << "Phone number must be at least 10 digits"
                                      << "";
        QTest::newRow("both missing") << ""
                                      << ""
                                      << "Phone number is required"
                                      << "Please enter a email";
    }

    void formErrors()
    {
        QFETCH(QString, number);
        QFETCH(QString, email);
        Fixture f;
        QVERIFY(f.started);
        auto *page = new ReferRestaurantScreen(f.provider, makeIntervalTimer, &m_window);
        page->show();
        QTest::keyClicks(page->search()->input(), QStringLiteral("Blue Door"));
        QTest::keyClicks(page->phone()->input(), number);
        QTest::keyClicks(page->email()->input(), email);
        QTest::mouseClick(page->checkButton(), Qt::LeftButton);
        // A hidden label is read as an empty text, so words left in it do not count. isVisible()
        // is true only if the parents are visible as well, which is why the page is shown first.
        QTEST(page->phone()->errorLabel()->isVisible() ? page->phone()->errorLabel()->text() : QString(), "phoneError");
        QTEST(page->email()->errorLabel()->isVisible() ? page->email()->errorLabel()->text() : QString(), "emailError");
        // Gives a request sent by mistake time to arrive before the server's log is found empty.
        // Any field error must stop the create.
        QTest::qWait(20);
        QVERIFY(f.server.requests().isEmpty());
    }

    // Time is moved by hand through ManualTimers, so the 350 ms limit can be tested to the
    // millisecond whatever the speed of the machine. The replies are arranged so that the first
    // request is answered last.
    void searchDebounce()
    {
        Fixture f;
        QVERIFY(f.started);
        testsupport::CannedReply first = testsupport::CannedReply::json(R"({"results":[{"name":"Old"}]})");
        first.held = true;
        // The first request gets the held answer "Old", the second gets "Bistro Verde" at once.
        // This brings the answers in the reverse order of the questions.
        f.server.replySequence(
            "GET", QStringLiteral("/maps/api/place/textsearch/json"),
            {first, testsupport::CannedReply::json(
                        R"({"results":[{"name":"Bistro Verde","formatted_address":"210 Park Row"}]})")});
        testsupport::ManualTimers timers;
        auto *page = new ReferRestaurantScreen(f.provider, timers.factory(), &m_window);
        page->show();
        RestaurantReferAutocomplete *search = page->search();
        search->input()->setFocus();
        QTest::keyClicks(search->input(), QStringLiteral("bi"));
        // 400 ms is longer than the debounce, so a timer started for two letters would have fired
        // by now.
        timers.advance(std::chrono::milliseconds(400));
        QTest::qWait(20);
        QVERIFY(f.server.requests().isEmpty());   // two letters: nothing asked
        QTest::keyClicks(search->input(), QStringLiteral("s"));
        // One millisecond short of the delay: the third letter has been typed, but the search must
        // still wait. The single millisecond after it makes 350 and sends the request.
        timers.advance(std::chrono::milliseconds(349));
        QVERIFY(f.server.requests().isEmpty());
        timers.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(f.server.heldCount(), 1);
        // A newer text meanwhile: the older answer is not shown.
        QTest::keyClicks(search->input(), QStringLiteral("tro"));
        QTest::keyClicks(search->input(), QStringLiteral(" "));
        // Four more keys were typed with no time passing between them, yet only one request
        // follows: the count goes from 1 to 2, not to 5.
        timers.advance(std::chrono::milliseconds(350));
        QTRY_COMPARE(f.server.requests().size(), 2);
        // The space at the end is encoded in the address, hence the full decoding. It also shows
        // that the text is sent as typed, without trimming.
        QCOMPARE(f.server.requests().last().query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
                 QStringLiteral("bistro "));
        // The newer answer is on show while the older one is still held, so the release below is
        // what makes the older answer late.
        QTRY_COMPARE(search->suggestions().size(), 1);
        f.server.releaseHeld();
        // Lets the late answer be handled before looking. If it were accepted, the first
        // suggestion would now read "Old".
        QTest::qWait(50);
        QCOMPARE(textform::text(search->suggestions().first(), "name"), QStringLiteral("Bistro Verde"));
        // Typed text is the restaurant; a chosen suggestion puts its name in.
        QCOMPARE(f.provider.searchQuery(), QStringLiteral("bistro "));
        // Choosing has to change both the visible field and the provider's query; the create would
        // otherwise go out with the half-typed "bistro ".
        search->choose(0);
        QCOMPARE(search->input()->text(), QStringLiteral("Bistro Verde"));
        QCOMPARE(f.provider.searchQuery(), QStringLiteral("Bistro Verde"));
    }

    // The expected names are compared in order as well as in number. A status the program does not
    // know, here "waiting", must give the same buttons as a pending invitation.
    void listActions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("pending") << "invite_pending" << QStringList{"resendInvite", "viewStatus"};
        QTest::newRow("monthly") << "in_progress_monthly" << QStringList{"resendInvite", "viewStatus"};
        QTest::newRow("unknown reads as pending") << "waiting" << QStringList{"resendInvite", "viewStatus"};
        QTest::newRow("eligible") << "eligible_for_claim" << QStringList{"claimNow", "viewStatus"};
        QTest::newRow("free month added") << "free_month_added" << QStringList{"viewStatus"};
        QTest::newRow("claimed") << "claimed" << QStringList{"viewStatus"};
    }

    void listActions()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, buttons);
        Fixture f;
        QVERIFY(f.started);
        f.server.reply(
            "GET", QStringLiteral("/api/referral/list"),
            testsupport::CannedReply::json(ok(
                {{"list",
                  Json::array({{{"id", "1"}, {"restaurant_name", "Blue Door"}, {"status", status.toStdString()}}})}})));
        // Runs the event loop until the fetch has ended, so the list is already in the provider
        // when the screens below are built.
        QCoro::waitFor(f.provider.fetchReferrals());
        // The wide and the narrow layout must offer the same actions in the same order. The page
        // is built anew for each width and deleted at the end of the round.
        for (const int width : {1000, 400}) {
            m_window.resize(width, 800);
            auto *page = new MyReferralsScreen(f.provider, &m_window);
            page->resize(width, 700);
            page->show();
            QStringList shown;
            // The search finds hidden buttons too. isVisibleTo(page) leaves those out and asks
            // only about the state within the page, whatever the state of the window around it.
            for (QPushButton *button : page->findChildren<QPushButton *>())
                if (button->isVisibleTo(page))
                    shown << button->objectName();
            QCOMPARE(shown, buttons);
            // There is just one referral in the list, so there is nothing to divide.
            QVERIFY(page->findChildren<QWidget *>(QStringLiteral("referralDivider")).isEmpty());
            delete page;
        }
        // The window is shared with the tests that follow, so the narrow size of the last round
        // must not stay.
        m_window.resize(1280, 800);
    }

    // No list is fetched, so the provider still has no referrals and the screen shows its empty
    // state. The button moves the provider to index 1; in shellPages() the sidebar tile at that
    // place opens the refer page.
    void emptyList()
    {
        Fixture f;
        QVERIFY(f.started);
        auto *page = new MyReferralsScreen(f.provider, &m_window);
        page->show();
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("noReferrals")));
        QTest::mouseClick(named(page, QStringLiteral("addReferrals")).value(0), Qt::LeftButton);
        QCOMPARE(f.provider.selectedIndex(), 1);
    }

    // The filled part is capped by the target: 5 orders of 3 fill 3 segments, not 5. A target of 0
    // gives a bar with no segments at all.
    void progressSegments_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("segments");
        QTest::newRow("none of three") << 0 << 3 << 0 << 3;
        QTest::newRow("two of three") << 2 << 3 << 2 << 3;
        QTest::newRow("more than the target") << 5 << 3 << 3 << 3;
        QTest::newRow("no target") << 0 << 0 << 0 << 0;
    }

    // The model is made directly and the counts are set on it, so no request is needed. The bar
    // and the text are checked apart because they treat extra orders differently.
    void progressSegments()
    {
        QFETCH(int, done);
        QFETCH(int, target);
        Fixture f;
        ReferralModel referral = ReferralModel::fromJson({{"id", "1"}, {"status", "in_progress_monthly"}});
        referral.ordersDone = done;
        referral.ordersTarget = target;
        ReferralDetailsScreen details(f.provider, referral);
        const auto *bar = details.findChild<ReferralProgressBar *>();
        QVERIFY(bar);
        QTEST(bar->filledSegments(), "filled");
        QTEST(bar->segments(), "segments");
        QStringList bodies;
        for (QLabel *label : details.findChildren<QLabel *>(QStringLiteral("pathBody")))
            bodies << label->text();
        // The sentence keeps the true counts even where the bar is capped: with 5 done and a
        // target of 3 it reads ": 5 of 3 orders processed."
        QVERIFY(bodies.last().contains(QStringLiteral(": %1 of %2 orders processed.").arg(done).arg(target)));
        QVERIFY(details.findChild<QPushButton *>(QStringLiteral("detailsResend")));
    }

    // Each pair is the start and end of a dash, 4 long with a gap of 4 after it. Over a length of
    // 20 the last dash ends exactly at 20; over 10 the second dash would run from 8 to 12 and is
    // cut at 10, so that the line does not stick out of its row.
    void timelineJoints()
    {
        const QList<QPair<qreal, qreal>> expected{{0, 4}, {8, 12}, {16, 20}};
        QCOMPARE(RestaurantReferDashedVerticalLine::dashes(20), expected);
        QCOMPARE(RestaurantReferDashedVerticalLine::dashes(10), (QList<QPair<qreal, qreal>>{{0, 4}, {8, 10}}));
    }

    // The plans decide which tiles can be used, which one is chosen at first and which plan number
    // is sent.
    void claimDialog_data()
    {
        QTest::addColumn<QByteArray>("plans");
        QTest::addColumn<bool>("posEnabled");
        QTest::addColumn<bool>("onlineEnabled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("tapOnline");
        QTest::addColumn<int>("sentPlan");   // -1: the button stays disabled
        // With no active plans both services stay open, POS is chosen first and the claim carries
        // plan number 0. So 0 is a valid number here, and -1 marks the row without a claim.
        QTest::newRow("no plans") << QByteArray("[]") << true << true << "Upgrade One Month for POS" << false << 0;
        // The only plan is for online orders, so that tile is chosen without a tap. Both
        // "online_order" here and "online" in the next row count as the online service.
        QTest::newRow("online only") << QByteArray(R"([{"planId":5,"planType":"online_order"}])") << false << true
                                     << "Upgrade One Month for Online Order" << false << 5;
        QTest::newRow("both, online chosen")
            << QByteArray(R"([{"planId":1,"planType":"pos"},{"planId":2,"planType":"online"}])") << true << true
            << "Upgrade One Month for Online Order" << true << 2;
        // There is a plan, but of neither kind. This differs from having no plans: both tiles are
        // disabled, the label names no service and nothing can be confirmed.
        QTest::newRow("neither") << QByteArray(R"([{"planId":3,"planName":"Website","planType":"web"}])") << false
                                 << false << "Upgrade One Month" << false << -1;
    }

    void claimDialog()
    {
        QFETCH(QByteArray, plans);
        QFETCH(bool, tapOnline);
        QFETCH(int, sentPlan);
        Fixture f;
        QVERIFY(f.started);
        const Json list = {{"list", Json::array()}, {"active_plans", Json::parse(plans.toStdString())}};
        f.server.reply("GET", QStringLiteral("/api/referral/list"), testsupport::CannedReply::json(ok(list)));
        f.server.reply("POST", QStringLiteral("/api/referral/claim"),
                       testsupport::CannedReply::json(R"({"success":true,"message":"Month added"})"));
        QCoro::waitFor(f.provider.fetchReferrals());
        f.server.clearRequests();
        const ReferralModel referral = ReferralModel::fromJson({{"id", "7"}, {"status", "eligible_for_claim"}});
        // The QPointer becomes null when the dialog is destroyed, which lets the test wait for the
        // closing further down without touching a dead object.
        QPointer<ClaimRewardDialog> dialog = showClaimRewardDialog(&m_window, f.provider, referral);
        QVERIFY(dialog);
        QTEST(dialog->posTile()->isEnabled(), "posEnabled");
        QTEST(dialog->onlineTile()->isEnabled(), "onlineEnabled");
        if (tapOnline)
            QTest::mouseClick(dialog->onlineTile(), Qt::LeftButton);
        QTEST(dialog->confirmButton()->text(), "label");
        // Ties the button to the table: any plan number from 0 up must be claimable, and only -1
        // expects a disabled button.
        QCOMPARE(dialog->confirmButton()->isEnabled(), sentPlan >= 0);
        // No claim can close the dialog in this row, so it is deleted by hand and the rest is
        // skipped.
        if (sentPlan < 0) {
            delete dialog;
            return;
        }
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);   // a claim that went through closes the dialog
        const QList<testsupport::RecordedRequest> claims = f.server.requestsTo(QStringLiteral("/api/referral/claim"));
        QCOMPARE(claims.size(), 1);
        // Reading the value as an int also checks its type: a plan number sent as a string would
        // throw here.
        QCOMPARE(Json::parse(claims.first().body.toStdString())["plan_id"].get<int>(), sentPlan);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Month added"));
    }

    // The style goes through the table as an int and is cast back in the test. The colours are
    // written as alpha, red, green, blue: 0xFF0AA89E is opaque with red 10, green 168 and blue
    // 158.
    void promoCard_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRgb>("topLeft");
        QTest::newRow("teal") << int(PromoCardStyle::teal) << "Demo Kitchen" << QRgb(0xFF0AA89E);
        QTest::newRow("deep, no name") << int(PromoCardStyle::deep) << "" << QRgb(0xFF006266);
        QTest::newRow("dark, long name") << int(PromoCardStyle::dark)
                                         << "The Very Long Name Of A Restaurant By The Old Harbour Gate"
                                         << QRgb(0xFF054F4A);
    }

    // The saved picture: three pixels per point, the style's gradient, and a
    // QR code that reads as the referral link.
    void promoCard()
    {
        QFETCH(int, style);
        QFETCH(QString, name);
        QFETCH(QRgb, topLeft);
        Fixture f;
        f.provider.setPromoStyle(PromoCardStyle(style));
        f.provider.setPromoRestaurantName(name);
        QTemporaryDir folder;
        // Everything that would make the result depend on the machine is replaced: the folders lie
        // in a temporary directory, the clock stands still, and the share step is a stub.
        PromoCardScreen::Options options;
        // This folder does not exist yet, since QTemporaryDir makes only its own root. The
        // download has to create it before it can save.
        options.documentsFolder = folder.filePath(QStringLiteral("documents"));
        options.temporaryFolder = folder.path();
        // The fixed time becomes part of the file name, so the whole path can be predicted.
        options.nowMs = [] { return qint64(1767225600123); };
        // Reports that nothing was shared, which leads to the failure toast checked at the end.
        options.share = [](QString, QString) -> QCoro::Task<bool> { co_return false; };
        auto *page = new PromoCardScreen(f.provider, options, &m_window);
        page->resize(1000, 900);
        page->show();
        // The saved width is compared with the preview's, so the preview must have been laid out
        // first.
        QTRY_VERIFY(page->preview()->width() > 0);
        const QString path = page->downloadImage();
        QCOMPARE(path, options.documentsFolder + QStringLiteral("/promo_card_1767225600123.png"));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Image saved to ") + path);
        const QImage saved(path);
        QCOMPARE(saved.width(), page->preview()->width() * 3);
        // Near the top left corner, where the gradient starts.
        const QColor corner(saved.pixel(3 * 14, 3 * 2));
        // The sample was taken at point (14, 2) of the card, which at three pixels per point is
        // pixel (42, 6) of the file.
        const QColor start = QColor::fromRgb(topLeft);
        // The gradient has already moved on a little at that point, so each channel may differ by
        // up to 4: for the teal card a red of 6 to 14 passes.
        QVERIFY2(std::abs(corner.red() - start.red()) <= 4 && std::abs(corner.green() - start.green()) <= 4
                     && std::abs(corner.blue() - start.blue()) <= 4,
                 qPrintable(corner.name()));
        // Reads the code back from the saved file, so it also proves that the code survives the
        // drawing and the scaling. The code carries the scheme in front of what referralLink()
        // gives.
        QCOMPARE(decoded(saved), QStringLiteral("https://") + f.provider.referralLink());
        // The same millisecond writes the same file.
        QCOMPARE(page->downloadImage(), path);
        QCOMPARE(QDir(options.documentsFolder).entryList(QDir::Files).size(), 1);
        // A share sheet that does not open says so.
        QCOMPARE(QCoro::waitFor(page->shareImage()), QString());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Could not share the image"));
        // The picture is written to the temporary folder under a fixed name before sharing, and it
        // is still there after the share has failed, although shareImage() returned an empty path.
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("promo_card.png"))));
    }

    void promoFields()
    {
        Fixture f;
        auto *page = new PromoCardScreen(f.provider, {}, &m_window);
        page->show();
        QCOMPARE(page->headlineField()->input()->text(), QStringLiteral("Run your restaurant on your own brand"));
        // Selecting all and deleting leaves the field truly empty while the card goes back to the
        // standard headline. The field must not be refilled, or the user could never clear it to
        // type something else.
        page->headlineField()->input()->selectAll();
        QTest::keyClick(page->headlineField()->input(), Qt::Key_Backspace);
        QCOMPARE(page->headlineField()->input()->text(), QString());
        QCOMPARE(page->preview()->content().headline, QStringLiteral("Run your restaurant on your own brand"));
        QTest::keyClicks(page->nameField()->input(), QStringLiteral("Blue Door"));
        QCOMPARE(page->preview()->content().restaurantName, QStringLiteral("Blue Door"));
        // The chip at position 1 stands for the deep style. Choosing it must also take the mark
        // off the chip at 0, so that one style is not shown as chosen beside another.
        QTest::mouseClick(page->styleChips().at(1), Qt::LeftButton);
        QCOMPARE(f.provider.promoStyle(), PromoCardStyle::deep);
        QVERIFY(page->styleChips().at(1)->property("selected").toBool());
        QVERIFY(!page->styleChips().at(0)->property("selected").toBool());
    }

    // nameStart is the position of the name in the finished text, counted from 0: "An intro from "
    // has 14 characters, so the name starts at 14. A sentence without the token stays as it is and
    // gives -1.
    void namedSentence_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nameStart");
        QTest::newRow("name inside") << "An intro from {name}, a Tablorix restaurant"
                                     << "Blue Door"
                                     << "An intro from Blue Door, a Tablorix restaurant" << 14;
        QTest::newRow("name first") << "{name} stellt Ihnen Tablorix vor"
                                    << "Blue Door"
                                    << "Blue Door stellt Ihnen Tablorix vor" << 0;
        // A name that itself contains the token must not be filled in again. The name starts at 4,
        // after "Von ", and its own "{name}" stays as plain text.
        QTest::newRow("name holding the token") << "Von {name}"
                                                << "{name} & Co"
                                                << "Von {name} & Co" << 4;
        QTest::newRow("no name in the sentence") << "Scan to try Tablorix"
                                                 << "Blue Door"
                                                 << "Scan to try Tablorix" << -1;
    }

    // The name is found where the translated sentence puts it, so it is set
    // apart in any word order.
    void namedSentence()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, name);
        const NamedSentence filled = fillName(sentence, name);
        QTEST(filled.text, "text");
        // The position is cast because QTEST needs the same type as the table's int column.
        QTEST(int(filled.nameStart), "nameStart");
    }

    // The second row puts the link before the code, so the marked form must go to the first
    // mention of the code and not to the first token of the sentence.
    void shareMessagePieces_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("text");
        QTest::newRow("code twice") << "Use {code} for {free_period} at {price}: {link}, or enter {code}"
                                    << "Use <b>X</b> for F at P: L, or enter X";
        QTest::newRow("link before the code") << "{link} \u2014 {code}"
                                              << "L \u2014 <b>X</b>";
    }

    // Only the code's first mention is set apart, wherever it stands.
    void shareMessagePieces()
    {
        QFETCH(QString, sentence);
        // The pieces go in by position: the marked code for the first mention, the plain code for
        // later ones, then the free period, the price and the link. Swapping two of them would
        // still compile, as they are all strings.
        QTEST(fillShareMessage(sentence, {QStringLiteral("<b>X</b>"), QStringLiteral("X"), QStringLiteral("F"),
                                          QStringLiteral("P"), QStringLiteral("L")}),
              "text");
    }

    // The message on the card is the one sent, marked up: paragraphs kept,
    // the code's first mention and the offer in bold.
    void shownShareMessage()
    {
        Fixture f;
        QVERIFY(f.started);
        f.server.reply("GET", QStringLiteral("/api/referral/profile"),
                       testsupport::CannedReply::json(ok({{"referral_code", "TB<9>"},
                                                          {"referral_link", "https://join.test/r/TB9"},
                                                          {"restaurant_name", "Demo Kitchen"}})));
        // The profile has to be in the provider before the card is built, because the message
        // below is expected to contain its code.
        QCoro::waitFor(f.provider.fetchProfile());
        RestaurantReferIntroShareCard card(f.provider, QString(), QString());
        // A code with markup characters is shown as text.
        const QString code = QStringLiteral("TB&lt;9&gt;");
        QString shown;
        // The label is found by the opening words of its message. If none matches, the text stays
        // empty and the checks below fail.
        for (QLabel *label : card.findChildren<QLabel *>())
            if (label->text().contains(QStringLiteral("Hi! I run my restaurant")))
                shown = label->text();
        // The code goes into this markup already escaped. Unescaped, the "<9>" in it would be
        // taken for a tag and vanish from the label.
        const QString bold = QStringLiteral("<b style=\"color:black\">%1</b>");
        QVERIFY2(shown.contains(QStringLiteral("Thought of you.<br><br>Use my referral code ") + bold.arg(code)
                                + QStringLiteral(" to get ") + bold.arg(QStringLiteral("30 days free"))
                                + QStringLiteral(", then plans from just ") + bold.arg(QStringLiteral("$10/month"))),
                 qPrintable(shown));
        // The second mention of the code, near the end of the message, is escaped as well but not
        // bold.
        QVERIFY2(shown.endsWith(QStringLiteral(" (code applies automatically, or enter ") + code
                                + QStringLiteral(" at signup)</div>")),
                 qPrintable(shown));
    }

    // Which buttons appear depends on the contact details given. An e-mail made only of a space
    // counts as missing, and copying the link is left even when there is neither number nor
    // e-mail.
    void resendCard_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("both") << "+1 415-555"
                              << "a@b.test" << QStringList{"shareWhatsApp", "shareEmail", "shareCopyLink"};
        QTest::newRow("number only") << "+1 415"
                                     << " " << QStringList{"shareWhatsApp", "shareCopyLink"};
        QTest::newRow("neither") << ""
                                 << "" << QStringList{"shareCopyLink"};
    }

    void resendCard()
    {
        QFETCH(QString, number);
        QFETCH(QString, email);
        Fixture f;
        RestaurantReferIntroShareCard card(f.provider, number, email);
        QStringList shown;
        for (ReferShareButton *button : card.findChildren<ReferShareButton *>()) {
            shown << button->objectName();
            // No check has run on this provider, yet the buttons must work: a card built with the
            // referral's own contact details does not wait for the form to unlock sharing.
            QVERIFY(button->isEnabled());
        }
        QTEST(shown, "buttons");
    }

    // The shell against the stand-in: the overview first, the list, one
    // referral's details under their own title, and back.
    void shellPages()
    {
        // Declared first so that it is destroyed last, after the screen's client has stopped
        // needing it.
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        RestaurantReferRepository repository(client);
        RestaurantReferProvider provider(repository);
        auto *screen = new RestaurantReferScreen(provider, makeIntervalTimer, &m_window);
        screen->resize(1280, 800);
        screen->show();
        QTRY_COMPARE(provider.referralCode(), QStringLiteral("TBX1001"));
        // The code can be there while other data is still loading, so the overview's figures are
        // read only after loading has ended.
        QTRY_VERIFY(!provider.isLoading());
        QCOMPARE(screen->currentPage()->objectName(), QStringLiteral("referOverviewPage"));
        QCOMPARE(screen->currentPage()->findChild<QLabel *>(QStringLiteral("freeMonthsEarned"))->text(),
                 QStringLiteral("1"));
        QCOMPARE(screen->currentPage()->findChildren<QLabel *>(QStringLiteral("renewalLine")).size(), 2);
        QTest::mouseClick(screen->sidebarTiles().at(2), Qt::LeftButton);
        QTRY_COMPARE(screen->currentPage()->objectName(), QStringLiteral("myReferralsPage"));
        QTRY_COMPARE(screen->currentPage()->findChildren<QWidget *>(QStringLiteral("referralRow")).size(), 3);
        // The page is asked for anew after every step, because moving on changes what
        // currentPage() returns.
        QPushButton *view = named(screen->currentPage(), QStringLiteral("viewStatus")).value(0);
        QVERIFY(view);
        QTest::mouseClick(view, Qt::LeftButton);
        QTRY_COMPARE(screen->currentPage()->objectName(), QStringLiteral("referralDetailsPage"));
        QCOMPARE(screen->title(), QStringLiteral("Refer and Earn"));
        QTest::mouseClick(screen->currentPage()->findChild<QPushButton *>(QStringLiteral("detailsBack")),
                          Qt::LeftButton);
        QTRY_COMPARE(screen->currentPage()->objectName(), QStringLiteral("myReferralsPage"));
        QCOMPARE(screen->title(), QStringLiteral("Restaurant Referral"));
        // The refer page starts empty and locked each time it is opened.
        provider.setEmail(QStringLiteral("typed@before.test"));
        QTest::mouseClick(screen->sidebarTiles().at(1), Qt::LeftButton);
        // Compared without waiting: the reset has to happen within the click itself, before the
        // page can be seen with the old address.
        QCOMPARE(provider.email(), QString());
        QVERIFY(!provider.isSharingUnlocked());
        QCOMPARE(screen->currentPage()->objectName(), QStringLiteral("referRestaurantPage"));
    }

private:
    referraltest::Sandbox m_sandbox;
    // A short name for the sandbox's window. It is bound to a part of m_sandbox and so has to be
    // declared after it.
    QWidget &m_window = m_sandbox.window;
};

// The test class is defined in this .cpp file, so the moc output is included after it; moc's code
// needs the full class definition.
TABLORIX_GUARDED_TEST_MAIN(TestRestaurantReferScreens)
#include "tst_restaurant_refer_screens.moc"
