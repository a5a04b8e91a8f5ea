// The quick-setup questions screen against the stand-in, and the phone
// introduction slides: what is shown on each question, skipping, going back,
// finishing into the "you're live" view, and the slides' pages and buttons.
#include "authentication/onboarding/controller/onboarding_questions_provider.h"
#include "authentication/onboarding/repository/onboarding_questions_repository.h"
#include "authentication/onboarding/view/mobile_onboarding_screen.h"
#include "authentication/onboarding/view/onboarding_questions_screen.h"
#include "backend_stub.h"
#include "core/network/network_service.h"
#include "shared/navigation/app_registry.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace onboarding;
using json = nlohmann::ordered_json;
using Screen = OnboardingQuestionsScreen;

namespace {

class AlwaysOnline final : public ReachabilityChecker {
public:
    QCoro::Task<bool> hasInternetAccess() override { co_return true; }
};

}   // namespace

// Drives the real client, repository and provider against a local back end. All of these are
// rebuilt for each test, whereas the host and the preferences carry over and have to be put back
// by hand.
class TestOnboardingScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        NetworkService::setChecker(std::make_unique<AlwaysOnline>());
        m_host.start();
    }

    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A failed check inside a helper only leaves the helper, so init() has to stop here itself
        // before building a client on a port nobody serves.
        if (QTest::currentTestFailed())
            return;
        // Each object takes a reference to the one before it, which fixes this order and its
        // reverse in cleanup().
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_repository = std::make_unique<OnboardingQuestionsRepository>(*m_client);
        m_questions = std::make_unique<OnboardingQuestionsProvider>(*m_repository);
        // Preferences outlast a single test. The completed flag is cleared so that a later check
        // on it proves what this test did, and the shop name is the one the success title shows.
        QCoro::waitFor(AppPref::setQuestionCompleted(false));
        QCoro::waitFor(AppPref::setShopName(QStringLiteral("Demo Kitchen")));
    }

    void cleanup()
    {
        // The screens go first because they use the provider; the stub goes last, after the client
        // that talks to it. A test may already have reset the stub, and resetting it again does
        // nothing.
        m_host.clear();
        m_questions.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    void questionsOneAtATimeThenLive()
    {
        Screen *screen = open();
        QCOMPARE(screen->page(), Screen::Questions);
        QCOMPARE(screen->progressText()->text(), QStringLiteral("Question 1 of 3"));
        // The first question has nothing to go back to and can't be skipped; both buttons appear
        // from the second on.
        QVERIFY(screen->backArrow()->isHidden());
        QVERIFY(screen->skipButton()->isHidden());
        QVERIFY(!screen->mainButton()->isEnabled());
        QCOMPARE(screen->mainButton()->text(), l10n::tr("continue"));
        // This is the second tile of question 1, which ends up as option "12" in the stored
        // answers.
        QTest::mouseClick(screen->optionTiles().at(1), Qt::LeftButton);
        QVERIFY(screen->mainButton()->isEnabled());
        QTest::mouseClick(screen->mainButton(), Qt::LeftButton);

        // A multiple-choice question: un-ticking the last tick disables continue.
        QCOMPARE(screen->progressText()->text(), QStringLiteral("Question 2 of 3"));
        QVERIFY(!screen->backArrow()->isHidden());
        QVERIFY(!screen->skipButton()->isHidden());
        QTest::mouseClick(screen->optionTiles().at(0), Qt::LeftButton);
        QTest::mouseClick(screen->optionTiles().at(2), Qt::LeftButton);
        QVERIFY(screen->optionTiles().at(0)->isChecked() && screen->optionTiles().at(2)->isChecked());
        // Both ticks are removed one at a time, so that the button is checked with nothing chosen
        // before the fourth tile is ticked.
        QTest::mouseClick(screen->optionTiles().at(2), Qt::LeftButton);
        QTest::mouseClick(screen->optionTiles().at(0), Qt::LeftButton);
        QVERIFY(!screen->mainButton()->isEnabled());
        QTest::mouseClick(screen->optionTiles().at(3), Qt::LeftButton);
        QTest::mouseClick(screen->mainButton(), Qt::LeftButton);

        // Back keeps the later choice; skip on the last clears it and finishes.
        QCOMPARE(screen->mainButton()->text(), l10n::tr("questions_finish_setup"));
        QCOMPARE(screen->progressBar()->value(), screen->progressBar()->maximum());
        // Ticks an answer on question 3, then goes back to see that question 2 still holds its
        // fourth tile. Continuing and skipping must drop that tick on question 3, so it doesn't
        // appear in the saved answers below.
        QTest::mouseClick(screen->optionTiles().at(0), Qt::LeftButton);
        QTest::mouseClick(screen->backArrow(), Qt::LeftButton);
        QVERIFY(screen->optionTiles().at(3)->isChecked());
        QTest::mouseClick(screen->mainButton(), Qt::LeftButton);
        QTest::mouseClick(screen->skipButton(), Qt::LeftButton);
        // The answers are sent before the page changes, so the success page is waited for.
        QTRY_COMPARE(screen->page(), Screen::Success);
        QCOMPARE(screen->successTitle()->text(), QStringLiteral("Demo Kitchen is live!"));
        QVERIFY(AppPref::getQuestionCompleted());
        // Only two entries are expected: option 12 for question 1 and option 24, the fourth tile,
        // for question 2. The skipped third question leaves no entry at all, not an empty one.
        QCOMPARE(m_stub->seed()["onboarding"]["responses"]["1001"],
                 json::parse(R"([{"questionId":1,"optionIds":"12"},{"questionId":2,"optionIds":"24"}])"));
    }

    void unsavedAnswersStillEndLive()
    {
        Screen *screen = open();
        QTest::mouseClick(screen->optionTiles().at(0), Qt::LeftButton);
        // The questions are already loaded, so the screen can be walked to its end without the
        // back end; only the final save needs it.
        m_stub.reset();   // the back end goes away
        QTest::mouseClick(screen->mainButton(), Qt::LeftButton);
        // The first skip passes question 2 and the second passes question 3, which finishes the
        // setup with the answer to question 1 still to be saved.
        QTest::mouseClick(screen->skipButton(), Qt::LeftButton);
        QTest::mouseClick(screen->skipButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->page(), Screen::Success);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("questions_couldnt_save_answers")});
        // The user still reaches the success page, but the flag stays false because the answers
        // were not stored.
        QVERIFY(!AppPref::getQuestionCompleted());
    }

    void closingResetsTheQuestions()
    {
        Screen *screen = open();
        QTest::mouseClick(screen->optionTiles().at(0), Qt::LeftButton);
        QTest::mouseClick(screen->mainButton(), Qt::LeftButton);
        navigatorKey().pop();
        // Runs the pending deferred deletions now, so the popped screen is really gone before the
        // provider is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_questions->status(), OnboardingQuestionsStatus::initial);
        QCOMPARE(m_questions->totalQuestions(), 0);
        // The old pointer is dead after the pop; the new screen shares the same provider and must
        // start with no choice left from before.
        screen = open();
        QCOMPARE(screen->progressText()->text(), QStringLiteral("Question 1 of 3"));
        QVERIFY(!screen->mainButton()->isEnabled());
    }

    void theSlidesPageToTheTrustPage()
    {
        auto *slides = new MobileOnboardingScreen;
        navigatorKey().push(slides);
        QCOMPARE(slides->pageCount(), 5);
        QCOMPARE(slides->dots().size(), 5);
        QCOMPARE(slides->primaryButton()->text(), l10n::tr("onboarding_next"));
        // Remembered to show that the main button stays put on the last page, where its text
        // changes and the skip button disappears.
        const QPoint primaryAt = slides->primaryButton()->pos();
        QTest::mouseClick(slides->skipButton(), Qt::LeftButton);
        QCOMPARE(slides->currentPage(), 4);
        QCOMPARE(slides->primaryButton()->text(), l10n::tr("onboarding_get_started_now"));
        QVERIFY(slides->skipButton()->isHidden());
        QCOMPARE(slides->primaryButton()->pos(), primaryAt);
        // Pages count from 0 to 4, so 3 is the last page but one. Going back to it must restore
        // the next label and the skip button.
        slides->showPage(3);
        QCOMPARE(slides->primaryButton()->text(), l10n::tr("onboarding_next"));
        QVERIFY(!slides->skipButton()->isHidden());
        QTest::mouseClick(slides->primaryButton(), Qt::LeftButton);
        int welcomes = 0;
        // Registered before the last click, which is what asks for the dashboard; the counter
        // shows that it is built exactly once.
        nav::registry().provide<nav::Id::WelcomeDashboard>([&welcomes] {
            ++welcomes;
            return new QWidget;
        });
        QTest::mouseClick(slides->primaryButton(), Qt::LeftButton);
        QTRY_COMPARE(welcomes, 1);
        QVERIFY(AppPref::getIsOnboardingCompleted());
    }

private:
    // Pushes a new questions screen on the shared provider and waits until its questions are
    // showing. The navigator owns the screen from then on.
    Screen *open()
    {
        auto *screen = new Screen(*m_questions);
        navigatorKey().push(screen);
        // QTRY_COMPARE returns without a value when it fails, which wouldn't compile in a function
        // returning a pointer, so it runs in a lambda. A timeout marks the test as failed, and the
        // screen is still returned.
        [&] { QTRY_COMPARE(screen->page(), Screen::Questions); }();
        return screen;
    }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<OnboardingQuestionsRepository> m_repository;
    std::unique_ptr<OnboardingQuestionsProvider> m_questions;
};

QTEST_MAIN(TestOnboardingScreens)
#include "tst_onboarding_screens.moc"
