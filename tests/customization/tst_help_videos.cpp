// The help videos: the id taken out of every form of video address, the
// catalogue of the stand-in and the screens' keys into it, a catalogue that
// never comes, thumbnails asked once, the player page given the right
// address (its media player stands in, so no media back end is needed),
// its messages and its end, and the tutorial screen's search.
#include "admin_module/video_player/video_links.h"
#include "admin_module/video_player/video_provider.h"
#include "admin_module/video_player/view/video_player_full_screen.h"
#include "admin_module/video_player/view/video_tutorial_screen.h"
#include "backend_stub.h"
#include "help_test_setup.h"
#include "core/media/media_plugin.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using json = nlohmann::ordered_json;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using video::VideoHost;
using video::VideoPlayerFullScreen;
using video::VideoProvider;

namespace {

// The path failedCatalogues() gives its prepared replies for; it has to be the one the provider
// asks.
const QString kCatalogue = QStringLiteral("/api/WidgetMaster/GetTablorixVideoHelp");

// A media player that plays nothing and tells what it was given.
class FakePlayer final : public media::VideoPlayer {
public:
    // The address is written into a variable of the test, which does not own the player; that
    // variable has to outlive it.
    explicit FakePlayer(QUrl *source) : m_source(source) {}
    QWidget *createView(QWidget *parent) override { return new QWidget(parent); }
    void setSource(const QUrl &url) override { *m_source = url; }
    void setLooping(bool) override {}
    void setMuted(bool) override {}
    // Playing is only a flag here. The player never ends or fails by itself; the test calls
    // onEnded() or onError() when it wants that to happen.
    void play() override { m_playing = true; }
    void pause() override { m_playing = false; }
    void stop() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    qint64 position() const override { return 0; }
    qint64 duration() const override { return 3000; }
    void setPosition(qint64) override {}
    double aspectRatio() const override { return 0; }

private:
    QUrl *m_source;
    bool m_playing = false;
};

}   // namespace

// All slots share one preferences store and one window for the toasts. The network side is built
// anew in each slot, so no catalogue or thumbnail is carried over.
class TestHelpVideos : public QObject {
    Q_OBJECT

private slots:
    // A failed check inside prepare() leaves only that function, but it still marks initTestCase()
    // as failed, and Qt Test then runs none of the slots.
    void initTestCase() { helptest::prepare(m_dir, m_window); }

    // Toasts belong to the shared window and would outlast the slot that raised them. Closing them
    // before each slot and row lets the slots compare the full list of toasts.
    void init() { CustomToast::closeAll(); }

    // The catalogue may hold ids or full page addresses; the player plays
    // by id.
    void theIdOfEveryAddress_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("id");
        QTest::newRow("bare id") << QStringLiteral("dQw4w9WgXcQ") << QStringLiteral("dQw4w9WgXcQ");
        QTest::newRow("bare id, blanks around")
            << QStringLiteral("  place-order_1 ") << QStringLiteral("place-order_1");
        QTest::newRow("watch page") << QStringLiteral("https://video.example/watch?v=abc123")
                                    << QStringLiteral("abc123");
        // The id is found by its key "v", wherever that stands in the query, and the other keys
        // are dropped.
        QTest::newRow("watch page, more keys")
            << QStringLiteral("https://www.video.example/watch?feature=share&v=abc123&t=42s")
            << QStringLiteral("abc123");
        // Without a scheme, a URL parser takes the whole text for a relative path, so this form
        // needs handling of its own.
        QTest::newRow("without scheme") << QStringLiteral("video.example/watch?v=abc123") << QStringLiteral("abc123");
        QTest::newRow("embedded") << QStringLiteral("https://video.example/embed/abc123?autoplay=1")
                                  << QStringLiteral("abc123");
        QTest::newRow("short video") << QStringLiteral("https://video.example/shorts/abc123")
                                     << QStringLiteral("abc123");
        QTest::newRow("old form") << QStringLiteral("http://video.example/v/abc123") << QStringLiteral("abc123");
        QTest::newRow("live") << QStringLiteral("https://video.example/live/abc123") << QStringLiteral("abc123");
        // Here the id is the whole path, with no "watch" or "embed" before it, and the query after
        // it does not belong to it.
        QTest::newRow("short address") << QStringLiteral("https://vid.example/abc123?si=xyz")
                                       << QStringLiteral("abc123");
        QTest::newRow("a page without a video") << QStringLiteral("https://video.example/watch") << QString();
        // A path of several parts that fits none of the known forms gives no id; its last part is
        // not taken as a guess.
        QTest::newRow("a path that is no id") << QStringLiteral("https://video.example/a/b/c") << QString();
        // The id becomes a part of the media path (see thePlayerPage()), so one with dots and
        // slashes is refused: it would point outside that folder.
        QTest::newRow("an id that would leave its path")
            << QStringLiteral("https://video.example/watch?v=../../etc") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void theIdOfEveryAddress()
    {
        QFETCH(QString, link);
        QFETCH(QString, id);
        QCOMPARE(video::videoIdOf(link), id);
    }

    // The stand-in's catalogue: rows trimmed, a row without a desktop video
    // left out, a phone asking only for the phone video.
    void screenKeysFindTheirVideos_data()
    {
        // An empty link in a row means that nothing is found. The links are expected just as the
        // catalogue holds them; the id is taken out of them later.
        QTest::addColumn<QString>("screenKey");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("link");
        QTest::newRow("a fixed key") << QStringLiteral("OrderingPage") << false
                                     << QStringLiteral("https://video.tablorix-pos.test/watch?v=settle-order-tour&t=4");
        QTest::newRow("a translated title, section with blanks")
            << QStringLiteral("Settings and Customisation") << false
            << QStringLiteral("https://video.tablorix-pos.test/embed/customisation-tour");
        QTest::newRow("the same on a phone")
            << QStringLiteral("Settings and Customisation") << true << QStringLiteral("customisation-phone");
        QTest::newRow("a phone without a phone video") << QStringLiteral("OrderingPage") << true << QString();
        QTest::newRow("a desktop-less row, on a phone") << QStringLiteral("Languages") << true << QString();
        QTest::newRow("a desktop-less row") << QStringLiteral("Languages") << false << QString();
        // Screens are found by the title the user sees, not by the key of the translation. This is
        // why prepare() loads the English texts first.
        QTest::newRow("the key, not its text")
            << QStringLiteral("customization_settings_settings_and_customization") << false << QString();
        QTest::newRow("no key") << QString() << false << QString();
    }
    void screenKeysFindTheirVideos()
    {
        QFETCH(QString, screenKey);
        QFETCH(bool, phone);
        QFETCH(QString, link);
        json seed;
        standin::loadSeed(seed);
        // A failed check inside loadSeed() returns only from that helper, so the slot has to stop
        // itself before it uses an incomplete seed.
        if (QTest::currentTestFailed())
            return;
        // This row has a phone video but no desktop one. It is left out as a whole, so "Languages"
        // finds nothing on a phone either.
        seed["video_help"].push_back(
            {{"section", "LANGUAGES"}, {"video_link", ""}, {"mobile_video_link", "lang-phone"}});
        standin::Options options;
        options.seed = &seed;
        const standin::Local standIn(options);
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        VideoProvider videos(client, VideoHost::of(client.settings()));
        QCoro::waitFor(videos.fetchVideos());
        QVERIFY(!videos.isLoading());
        // Turns "nothing found" into an empty text, so that one column can hold both outcomes.
        QCOMPARE(videos.getVideoIdBySection(screenKey, phone).value_or(QString()), link);
    }

    // The help button: a video plays, a missing one is coming soon.
    void theHelpButton()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        QStringList shown;
        // The callback takes the place of opening a player: it notes the link the button would
        // play.
        VideoProvider videos(client, VideoHost::of(client.settings()),
                             [&shown](const QString &link) { shown << link; });
        // Asked before any catalogue was fetched, so even a section that has a video is only
        // announced.
        videos.videoHelp(QStringLiteral("OrderingPage"), false);
        QCOMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Video is Coming Soon...")});
        QCoro::waitFor(videos.fetchVideos());
        // Removes the first toast, so that the last comparison sees just the one raised by the
        // phone request.
        CustomToast::closeAll();
        videos.videoHelp(QStringLiteral("Font and Theme Setting"), false);
        QCOMPARE(shown, QStringList{QStringLiteral("font-and-theme-tour")});
        // The same section has a desktop video but none for a phone; the phone gets the message
        // and not the desktop video.
        videos.videoHelp(QStringLiteral("Font and Theme Setting"), true);
        QCOMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Video is Coming Soon...")});
    }

    // The tutorial screen waits behind its loader: a catalogue that never
    // comes gives up after the time-out; that and an unreadable one are a
    // toast, and the help buttons keep what was had.
    void failedCatalogues_data()
    {
        QTest::addColumn<bool>("never");
        QTest::addColumn<QByteArray>("reply");
        // The reply stays empty because it is never sent; this row ends by the time-out alone.
        QTest::newRow("no answer") << true << QByteArray();
        QTest::newRow("not JSON") << false << QByteArray("<html>");
        // Valid JSON, but "data" is a single object where a list of rows is expected.
        QTest::newRow("rows not a list") << false << QByteArray(R"({"data":{"section":"LOGIN"}})");
    }
    void failedCatalogues()
    {
        QFETCH(bool, never);
        QFETCH(QByteArray, reply);
        FakeHttpServer api;
        QVERIFY(api.start());
        CannedReply first =
            CannedReply::json(R"({"data":[{"section":"LOGIN","video_link":"login-tour","mobile_video_link":""}]})");
        CannedReply second = CannedReply::json(reply);
        second.never = never;
        // The first fetch gets the good catalogue and the second the bad one, so the slot can show
        // that a failure does not wipe what was loaded before.
        api.replySequence("GET", kCatalogue, {first, second});
        ApiClient client(testsupport::settingsAt(api.baseUrl()));
        VideoProvider videos(client, VideoHost::of(client.settings()));
        // Keeps the row without an answer short; the provider gives up after 200 ms.
        videos.setTimeout(std::chrono::milliseconds(200));
        QCoro::waitFor(videos.fetchVideos());
        QCOMPARE(videos.videoLinks().value(QStringLiteral("LOGIN")), QStringLiteral("login-tour"));
        QCoro::waitFor(videos.fetchVideos());
        QVERIFY(!videos.isLoading());
        // The link of the first fetch is still there after the failed second one, and loading has
        // ended, so a waiting screen is released.
        QCOMPARE(videos.videoLinks().value(QStringLiteral("LOGIN")), QStringLiteral("login-tour"));
        const QStringList toasts = testsupport::toastTexts();
        // Exactly one toast after two fetches: the good one raises none and the failed one does
        // not repeat itself. Only its beginning is compared, since the reason differs from row to
        // row.
        QCOMPARE(toasts.size(), qsizetype(1));
        QVERIFY2(toasts.first().startsWith(QStringLiteral("Error fetching videos: ")), qPrintable(toasts.first()));
    }

    // A thumbnail had is asked for once; a failed one again next time. A
    // full address on another host is asked by its id.
    void thumbnails()
    {
        FakeHttpServer host;
        QVERIFY(host.start());
        // A 404 first, then a real answer. The first call yields nothing and is not remembered,
        // the second asks again and gets the address, and the third is answered without a request,
        // which makes two requests for three calls.
        host.replySequence(
            "GET", QStringLiteral("/api/oembed.json"),
            {CannedReply::json("{}", 404), CannedReply::json("{\"thumbnail_url\":\"http://127.0.0.1/t.jpg\"}")});
        ApiClient client(testsupport::settingsAt(host.baseUrl()));
        VideoProvider videos(client, VideoHost::of(client.settings()));
        const QString link = QStringLiteral("https://video.elsewhere.example/watch?v=abc123");
        QCOMPARE(QCoro::waitFor(videos.getThumbnailUrl(link)), std::nullopt);
        QCOMPARE(QCoro::waitFor(videos.getThumbnailUrl(link)), std::optional<QString>("http://127.0.0.1/t.jpg"));
        QCOMPARE(QCoro::waitFor(videos.getThumbnailUrl(link)), std::optional<QString>("http://127.0.0.1/t.jpg"));
        const QList<testsupport::RecordedRequest> asked = host.requestsTo(QStringLiteral("/api/oembed.json"));
        QCOMPARE(asked.size(), qsizetype(2));
        // The page address travels percent-encoded inside the query, so it is decoded in full
        // before the comparison. It names the configured host and not the one in the link: only
        // the id abc123 was taken over.
        QCOMPARE(asked.first().query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
                 host.baseUrl() + QStringLiteral("/watch?v=abc123"));
    }

    // The stand-in's oEmbed answer and video, as the player and the cards
    // ask for them.
    void theStandInServesThumbnailAndVideo()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        VideoProvider videos(client, VideoHost::of(client.settings()));
        const std::optional<QString> thumbnail = QCoro::waitFor(videos.getThumbnailUrl(QStringLiteral("login-tour")));
        QVERIFY(thumbnail);
        QCOMPARE(QUrl(*thumbnail).path(), QStringLiteral("/media/login-tour/thumbnail.jpg"));
        // Only the path of the media address is passed on; the client puts it on the base address
        // of its main endpoint.
        ApiRequest request =
            ApiRequest::get(ApiEndpoint::Main, videos.host().mediaOf(QStringLiteral("login-tour")).path());
        // The answer is video data, not a JSON reply, so any body has to count as success. This is
        // set before send(), because the request is moved into it.
        request.successRule = SuccessRule::AnyBody;
        const ApiResult result = QCoro::waitFor(client.send(std::move(request)));
        QVERIFY(result.ok());
        // A RIFF file starts with "RIFF" and four bytes of size, and bytes 8 to 11 name its type.
        // "AVI " has a trailing blank because that name is four characters long.
        QVERIFY(result.value().raw.startsWith("RIFF"));
        QCOMPARE(result.value().raw.mid(8, 4), QByteArray("AVI "));
    }

    // The player page plays the id's address; it does not start by itself,
    // says why it cannot play, and goes when the video has ended.
    void thePlayerPage()
    {
        // The address has a path of its own, to show that it is kept: the id abc-1 has to give
        // /base/media/abc-1.
        const VideoHost host{QUrl(QStringLiteral("http://127.0.0.1:9/base"))};
        // source and player are declared before the page because the page's factory and its player
        // write to them; they must still exist when the page is destroyed.
        QUrl source;
        FakePlayer *player = nullptr;
        VideoPlayerFullScreen page(host.mediaOf(video::videoIdOf(QStringLiteral("https://v.example/embed/abc-1"))),
                                   [&] {
                                       auto made = std::make_unique<FakePlayer>(&source);
                                       // Takes a plain pointer before ownership goes to the page.
                                       // It is valid only while the page keeps that player.
                                       player = made.get();
                                       // The return type is spelled out because the page expects a
                                       // factory for the base class, and a lambda would otherwise
                                       // return a pointer to FakePlayer.
                                       return std::unique_ptr<media::VideoPlayer>(std::move(made));
                                   });
        page.show();
        QCOMPARE(source, QUrl(QStringLiteral("http://127.0.0.1:9/base/media/abc-1")));
        QVERIFY(!player->isPlaying());
        QTest::mouseClick(page.playButton(), Qt::LeftButton);
        QVERIFY(player->isPlaying());
        QVERIFY(page.message().isEmpty());
        // Called as a real player would report a failure; the page puts its own sentence in front
        // of the player's text.
        player->onError(QStringLiteral("Could not open file"));
        QCOMPARE(page.message(), QStringLiteral("The video could not be played: Could not open file"));
        // The spy has to be connected before the video ends, or it would miss the signal. The
        // check then waits, so the page may close in a later turn of the event loop.
        QSignalSpy closed(&page, &VideoPlayerFullScreen::closed);
        player->onEnded();
        QTRY_COMPARE(closed.count(), 1);
    }

    // The factory may return no player at all. The page then explains this and disables its
    // button, already when built and without being shown.
    void aMachineWithoutAPlayer()
    {
        VideoPlayerFullScreen page(QUrl(QStringLiteral("http://127.0.0.1:9/media/x")),
                                   [] { return std::unique_ptr<media::VideoPlayer>(); });
        QCOMPARE(page.message(), QStringLiteral("This video cannot play here: no video player is installed."));
        QVERIFY(!page.playButton()->isEnabled());
    }

    void tutorialSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // The search ignores case and the blanks around the text, and finds it anywhere in the
        // title.
        QTest::newRow("capitals and blanks") << QStringLiteral("  MERGE ") << QStringList{"How to Merge Tables"};
        // The titles are compared as a list, so their order counts too: it is the order of the
        // cards on the screen.
        QTest::newRow("two of them") << QStringLiteral("printer")
                                     << QStringList{"Configure Printer", "Printer Setting", "Customise Your Printer"};
        QTest::newRow("none") << QStringLiteral("zebra") << QStringList{};
    }
    void tutorialSearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        QStringList shown;
        VideoProvider videos(client, VideoHost::of(client.settings()),
                             [&shown](const QString &link) { shown << link; });
        // The catalogue is loaded before the screen is used, because opening a card needs its
        // link; without it every card would only announce its video.
        QCoro::waitFor(videos.fetchVideos());
        // The screen lies on the stack although it has a parent. That works because it is
        // destroyed first and then leaves the window's list of children, so the window does not
        // delete it again.
        video::VideoTutorialScreen screen(videos, &m_window);
        screen.resize(1280, 800);
        screen.show();
        // With an empty search field all the tutorials are shown; the number has to follow when
        // one is added or removed.
        QCOMPARE(screen.cards().size(), qsizetype(33));
        screen.searchField()->setText(query);
        QStringList found;
        // The cards are asked for again after each change of the text, since the list holds only
        // the ones that match.
        for (const video::TutorialCard *card : screen.cards())
            found << card->item().title;
        QCOMPARE(found, titles);
        // A card with a video plays it; one without is coming soon.
        screen.searchField()->setText(QStringLiteral("Login"));
        // Makes sure the search leaves a single card, so that first() below is the login tutorial
        // and not another match.
        QCOMPARE(screen.cards().size(), qsizetype(1));
        screen.open(screen.cards().first());
        QCOMPARE(shown, QStringList{QStringLiteral("login-tour")});
        screen.searchField()->setText(QStringLiteral("Sync Data"));
        screen.open(screen.cards().first());
        QCOMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Video is Coming Soon...")});
    }

private:
    QTemporaryDir m_dir;
    // Lives as long as the test object, because the toasts are shown on it in every slot and the
    // tutorial screen uses it as its parent.
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestHelpVideos)
#include "tst_help_videos.moc"
