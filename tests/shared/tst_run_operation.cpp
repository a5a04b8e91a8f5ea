// The state-holder operation pattern against a fake back end: each of the
// four outcomes shows its toast, only "other" failures are reported through
// ErrorLogger, and the busy flag always ends cleared.
#include "core/network/api_client.h"
#include "core/utils/time_bound.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/api_at.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// The fake server answers posts to this path, and the tests look here for what ErrorLogger sent.
const QString kReportPath = QStringLiteral("/api/TablorixWD/LogErrorPOS");

ApiRequest requestTo(const QString &path)
{
    // The request names an endpoint and a path but no host. The settings of the client that sends
    // it decide whether it reaches the fake server or the closed port.
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, path);
    request.timeout = 300ms;   // the "never" route exceeds it whatever the machine
    return request;
}

// A holder with a busy flag that records what each notification saw.
class Holder : public QObject {
public:
    // The operation gets this flag's address, so code that writes through it must first know that
    // the holder still exists.
    bool busy = false;
    // One entry per notification, in order. {true, false} therefore means exactly two
    // notifications: one after the flag was set and one after it was cleared.
    QList<bool> seen;

    Operation operation(const QString &name)
    {
        // The callback reads busy when it is called, not when the operation is built, so seen
        // records the flag as a listener would find it at that moment.
        return Operation{name, this, &busy, [this] { seen.append(busy); }, true, std::nullopt};
    }
};

}   // namespace

// The table of serverWordsReplaceTheOtherText keeps this enum in a column, which goes through Qt's
// meta-type system. The macro has to stand outside any namespace and before that use.
Q_DECLARE_METATYPE(CustomToast::Kind)

class TestRunOperation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this before each test function and again before each data row, so rows don't
    // see each other's toasts.
    void init();
    void fourOutcomes_data();
    void fourOutcomes();
    void onlyTheOtherKindIsReported();
    void ownFailureCountsAsOtherAndGoneHolderIsLeftAlone();
    void valueTextsAndRethrow_data();
    void valueTextsAndRethrow();
    void holdersOwnBoundIsATimeOut();
    void serverWordsReplaceTheOtherText_data();
    void serverWordsReplaceTheOtherText();
    void ownWordingOfTheReportAndAFirstStep();

private:
    OperationOutcome run(Operation operation, const QString &path);
    // A request to `path` ("offline": to a closed port) that must succeed.
    QCoro::Task<> send(QString path);

    // Declared before m_client, so it is destroyed after it: members go in reverse order, and the
    // client doesn't outlive the server it talks to.
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    // Created in initTestCase with this test object as its parent, hence a plain pointer here.
    ApiClient *m_offline = nullptr;
    QWidget m_window;
};

void TestRunOperation::initTestCase()
{
    // Several tests compare toasts with full English sentences, so the texts must be loaded before
    // an operation runs.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    m_server.reply("GET", QStringLiteral("/ok"), CannedReply::json(R"({"success":true})"));
    m_server.reply("GET", QStringLiteral("/broken"), CannedReply::json(R"({"message":"boom"})", 500));
    // A reply that is not sent keeps the request open until its own 300 ms limit ends it, which is
    // how the time-out rows come about.
    CannedReply never;
    never.never = true;
    m_server.reply("GET", QStringLiteral("/slow"), never);
    m_server.reply("POST", kReportPath, CannedReply::json(R"({"success":true})"));

    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(m_server.baseUrl()));
    testsupport::serverClient().setSettings(settings);   // ErrorLogger's client
    m_client = std::make_unique<ApiClient>(settings);

    // A port nobody listens on any more.
    quint16 closedPort = 0;
    {
        // The inner scope destroys this server and so frees its port, while closedPort keeps the
        // number. Connecting to it afterwards is refused quickly instead of running into the time
        // limit.
        FakeHttpServer gone;
        QVERIFY(gone.start());
        closedPort = gone.port();
    }
    ApiSettings offline;
    offline.setBaseUrl(ApiEndpoint::Main, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    m_offline = new ApiClient(offline, this);

    m_window.resize(800, 600);
    m_window.show();
    // Toasts need a host window before the first operation can show one.
    CustomToast::setHost(&m_window);
}

// Toasts and recorded requests outlive a single test, while many checks expect exactly one toast.
// A report still on its way can arrive after this clearing, which is why the tests also match
// reports by name.
void TestRunOperation::init()
{
    CustomToast::closeAll();
    m_server.clearRequests();
}

// The path is taken by value because a coroutine keeps its parameters in its own frame. A
// reference could dangle once the caller has moved on during the wait.
QCoro::Task<> TestRunOperation::send(QString path)
{
    // "offline" is a marker, not a route. It becomes /ok on the client with the closed port, so
    // the connection alone causes the failure.
    const bool offline = path == QStringLiteral("offline");
    ApiClient *client = offline ? m_offline : m_client.get();
    ApiRequest request = requestTo(offline ? QStringLiteral("/ok") : path);
    auto sending = client->send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // The task carries no value, so a failed result has to leave as an exception. That exception
    // is what runOperation sorts into an outcome.
    requireOk(result);
}

// Turns the asynchronous operation into a blocking call: waitFor runs the event loop until the
// task ends, so network replies and timers are still handled meanwhile.
OperationOutcome TestRunOperation::run(Operation operation, const QString &path)
{
    // The lambda is not a coroutine itself. It hands back send's task, and send holds its own copy
    // of the path, so the running task does not depend on the lambda's captures.
    auto running = runOperation(std::move(operation), [this, path] { return send(path); });
    return QCoro::waitFor(std::move(running));
}

void TestRunOperation::fourOutcomes_data()
{
    // Rows stream their values in the order of these columns. Plain literals are stored as
    // QString, which matches the column type.
    QTest::addColumn<QString>("path");
    QTest::addColumn<OperationOutcome>("outcome");
    QTest::addColumn<QString>("toast");   // empty: none
    QTest::newRow("success") << "/ok" << OperationOutcome::Succeeded << "";
    QTest::newRow("no connection") << "offline" << OperationOutcome::NoConnection
                                   << "Please check your internet connection.";
    QTest::newRow("time-out") << "/slow" << OperationOutcome::TimedOut << "Request Timed Out. Please try again.";
    QTest::newRow("server error") << "/broken" << OperationOutcome::Failed << "Something Went Wrong! Please Try Again";
}

// For the "/slow" row the request gives up after 300 ms, the outcome is TimedOut, seen holds
// {true, false} and one Failure toast carries the time-out text. The success row must leave no
// toast at all.
void TestRunOperation::fourOutcomes()
{
    QFETCH(QString, path);
    QFETCH(OperationOutcome, outcome);
    QFETCH(QString, toast);
    Holder holder;
    QCOMPARE(run(holder.operation(QStringLiteral("fetchThings")), path), outcome);
    QCOMPARE(holder.seen, (QList<bool>{true, false}));
    QVERIFY(!holder.busy);
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    if (toast.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, CustomToast::Kind::Failure);
        QCOMPARE(shown.first().message, toast);
    }
}

void TestRunOperation::onlyTheOtherKindIsReported()
{
    Holder holder;
    run(holder.operation(QStringLiteral("succeedingOperation")), QStringLiteral("/ok"));
    run(holder.operation(QStringLiteral("offlineOperation")), QStringLiteral("offline"));
    run(holder.operation(QStringLiteral("slowOperation")), QStringLiteral("/slow"));
    // The failing operation runs last. Once its report has arrived, wrongly sent reports of the
    // three before it have had at least as much time to show up.
    run(holder.operation(QStringLiteral("failingOperation")), QStringLiteral("/broken"));
    // Reports of earlier tests may still come in: look at this test's names only.
    const QStringList names{QStringLiteral("succeedingOperation"), QStringLiteral("offlineOperation"),
                            QStringLiteral("slowOperation"), QStringLiteral("failingOperation")};
    // Built afresh on each call, because the polling below calls it repeatedly while new requests
    // come in. A body without function_name yields an empty string, which matches none of the
    // names.
    auto reportsOfThisTest = [&] {
        QList<nlohmann::ordered_json> bodies;
        for (const testsupport::RecordedRequest &request : m_server.requestsTo(kReportPath)) {
            auto body = nlohmann::ordered_json::parse(request.body.toStdString());
            if (names.contains(QString::fromStdString(body.value("function_name", std::string()))))
                bodies.append(body);
        }
        return bodies;
    };
    // The outcome can be back before the report has reached the server, so the check polls for up
    // to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!reportsOfThisTest().isEmpty(), 10000);
    QTest::qWait(50);   // room for a stray earlier report to show up

    const QList<nlohmann::ordered_json> reports = reportsOfThisTest();
    // Four operations ran, but only "/broken" ends as Failed, so a count other than 1 means that
    // another kind was reported or the report was sent twice.
    QCOMPARE(reports.size(), 1);
    const nlohmann::ordered_json &body = reports.first();
    QCOMPARE(QString::fromStdString(body.at("function_name").get<std::string>()), QStringLiteral("failingOperation"));
    const QString log = QString::fromStdString(body.at("error_log").get<std::string>());
    QVERIFY2(log.startsWith(QStringLiteral("failingOperation failed: ")), qPrintable(log));
    QVERIFY(log.endsWith(QStringLiteral(":::")));
    QVERIFY(!holder.busy);
}

void TestRunOperation::ownFailureCountsAsOtherAndGoneHolderIsLeftAlone()
{
    // On the heap because the work deletes it halfway through. The test must not touch it after
    // that.
    auto *holder = new Holder;
    bool *flag = &holder->busy;
    Operation operation = holder->operation(QStringLiteral("readRecords"));
    operation.reportFailures = false;   // only the debug log
    // The texts stand in the order no connection, time-out, other. The failure below is of the
    // third kind, so "Could not read" is the one expected.
    operation.texts =
        OperationTexts{QStringLiteral("offline"), QStringLiteral("slow"), QStringLiteral("Could not read")};
    // This lambda is a coroutine and reads its captured holder after the pause, so the callable
    // has to stay alive until the task has ended.
    auto running = runOperation(std::move(operation), [holder]() -> QCoro::Task<> {
        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await std::move(pause);
        delete holder;   // the screen and its holder went while the work ran
        throw OperationFailure(QString::fromLatin1("unreadable record"));
    });
    // Reading through the pointer is valid here: the work is suspended in its pause and the event
    // loop has not run since, so the holder still exists. The next line runs the loop, and the
    // holder is gone afterwards.
    QVERIFY(*flag);
    QCOMPARE(QCoro::waitFor(std::move(running)), OperationOutcome::Failed);
    QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Could not read"));
    // Gives an unwanted report time to arrive, since its absence can't be polled for.
    QTest::qWait(50);
    for (const testsupport::RecordedRequest &request : m_server.requestsTo(kReportPath))
        QVERIFY(!request.body.contains("readRecords"));
}

void TestRunOperation::valueTextsAndRethrow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("rethrow");
    QTest::addColumn<bool>("toasts");
    QTest::addColumn<QString>("failedText");   // empty: the standard one; "-": an empty text
    QTest::addColumn<OperationOutcome>("outcome");
    QTest::addColumn<QString>("toast");   // empty: none

    const QString connection = QStringLiteral("Please check your internet connection.");
    const QString timedOut = QStringLiteral("Request Timed Out. Please try again.");
    // An own text is expected back word for word in the toast.
    const QString own = QStringLiteral("failed_tax_deleted");
    QTest::newRow("value") << "/ok" << false << true << "" << OperationOutcome::Succeeded << "";
    QTest::newRow("value, rethrow, success") << "/ok" << true << true << "" << OperationOutcome::Succeeded << "";
    QTest::newRow("own text, no connection")
        << "offline" << false << true << own << OperationOutcome::NoConnection << connection;
    QTest::newRow("own text, time-out") << "/slow" << false << true << own << OperationOutcome::TimedOut << timedOut;
    // The own text replaces the standard one for the "other" kind alone. The two rows above set it
    // too and still expect the connection and time-out texts.
    QTest::newRow("own text, other") << "/broken" << false << true << own << OperationOutcome::Failed << own;
    QTest::newRow("rethrow, no connection")
        << "offline" << true << true << "" << OperationOutcome::NoConnection << connection;
    QTest::newRow("rethrow, time-out") << "/slow" << true << true << "" << OperationOutcome::TimedOut << timedOut;
    QTest::newRow("rethrow, other") << "/broken" << true << true << own << OperationOutcome::Failed << own;
    QTest::newRow("no toasts, no connection")
        << "offline" << false << false << "" << OperationOutcome::NoConnection << "";
    // Without toasts the failure is still rethrown, so the caller can learn of it either way.
    QTest::newRow("no toasts, other, rethrow") << "/broken" << true << false << "" << OperationOutcome::Failed << "";
    // An empty text: no toast for that kind, the others keep theirs.
    QTest::newRow("connection only, other") << "/broken" << false << true << "-" << OperationOutcome::Failed << "";
    QTest::newRow("connection only, no connection")
        << "offline" << false << true << "-" << OperationOutcome::NoConnection << connection;
}

// Runs work that yields 42 and checks the outcome, the value, the rethrow and the toast together.
// With "/broken", rethrow and an own text, the toast shows first, then the exception leaves, and
// valueOr(-1) gives -1.
void TestRunOperation::valueTextsAndRethrow()
{
    QFETCH(QString, path);
    QFETCH(bool, rethrow);
    QFETCH(bool, toasts);
    QFETCH(QString, failedText);
    QFETCH(OperationOutcome, outcome);
    QFETCH(QString, toast);

    Holder holder;
    Operation operation = holder.operation(QStringLiteral("countThings"));
    operation.reportFailures = false;
    operation.rethrow = rethrow;
    operation.toasts = toasts;
    // An empty cell leaves the texts unset, so the standard ones apply. "-" passes an empty text,
    // which silences that kind, and anything else is shown as given.
    if (!failedText.isEmpty())
        operation.texts = OperationTexts::failingWith(failedText == QStringLiteral("-") ? QString() : failedText);
    // 42 is returned only after send has succeeded, so a value in the result proves that the
    // request went through.
    auto running = runOperationFor<int>(std::move(operation), [this, path]() -> QCoro::Task<int> {
        auto sending = send(path);
        co_await std::move(sending);
        co_return 42;
    });
    // Catches inside a coroutine, so that waitFor receives a plain pair whether the operation
    // returned or threw. The task is a parameter by value and so lives in this coroutine's frame.
    auto guarded = [](QCoro::Task<OperationResult<int>> task) -> QCoro::Task<std::pair<OperationResult<int>, bool>> {
        std::pair<OperationResult<int>, bool> ended{{}, false};
        try {
            ended.first = co_await std::move(task);
        } catch (const OperationFailure &failure) {
            // A rethrow delivers no result, so the outcome is worked out from the exception, and
            // the checks below serve both cases. The copy made here has the type OperationFailure,
            // so the kind of failure must be held in that object itself.
            ended.first.outcome = outcomeOf(std::make_exception_ptr(failure));
            ended.second = true;
        }
        co_return ended;
    };
    const auto [result, thrown] = QCoro::waitFor(guarded(std::move(running)));

    QCOMPARE(result.outcome, outcome);
    // Asking for a rethrow changes nothing on success: the row "value, rethrow, success" expects
    // false here.
    QCOMPARE(thrown, rethrow && outcome != OperationOutcome::Succeeded);
    QCOMPARE(result.value.has_value(), outcome == OperationOutcome::Succeeded);
    // The failure rows leave the optional empty, and reading it then would be undefined.
    if (result.value)
        QCOMPARE(*result.value, 42);
    QCOMPARE(result.valueOr(-1), outcome == OperationOutcome::Succeeded ? 42 : -1);
    QCOMPARE(holder.seen, (QList<bool>{true, false}));   // busy cleared before a rethrow too
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    if (toast.isEmpty()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().message, toast);
    }
}

// No request is sent here: the work throws the TimeoutError itself. It must end with the same
// outcome and text as a request that ran out of time.
void TestRunOperation::holdersOwnBoundIsATimeOut()
{
    Holder holder;
    Operation operation = holder.operation(QStringLiteral("boundedLoad"));
    auto running = runOperation(std::move(operation), []() -> QCoro::Task<> {
        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await std::move(pause);
        throw asyncutil::TimeoutError("getItems took too long");
    });
    QCOMPARE(QCoro::waitFor(std::move(running)), OperationOutcome::TimedOut);
    // value(0) gives a default entry when the list is empty, so a missing toast fails the
    // comparison instead of reading past the end.
    QCOMPARE(CustomToast::shown().value(0).message, QStringLiteral("Request Timed Out. Please try again."));
    QVERIFY(!holder.busy);
}

void TestRunOperation::serverWordsReplaceTheOtherText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("words");
    QTest::addColumn<CustomToast::Kind>("kind");
    QTest::addColumn<QString>("toast");
    QTest::newRow("refusal with words") << "/broken"
                                        << "Name already taken" << CustomToast::Kind::DetailedFailure
                                        << "Name already taken";
    QTest::newRow("refusal without words")
        << "/broken"
        << "" << CustomToast::Kind::Failure << "Something Went Wrong! Please Try Again";
    // Words are read for other failures only: a lost connection keeps its text.
    QTest::newRow("no connection") << "offline"
                                   << "Name already taken" << CustomToast::Kind::Failure
                                   << "Please check your internet connection.";
}

// Words from the server raise the toast to DetailedFailure. With empty words both the standard
// text and the plain Failure kind remain.
void TestRunOperation::serverWordsReplaceTheOtherText()
{
    QFETCH(QString, path);
    QFETCH(QString, words);
    QFETCH(CustomToast::Kind, kind);
    QFETCH(QString, toast);
    Holder holder;
    Operation operation = holder.operation(QStringLiteral("saveName"));
    operation.reportFailures = false;
    // The words are captured by value and the exception is ignored, so any difference between the
    // rows comes from how the operation uses the answer.
    operation.serverWords = [words](const std::exception_ptr &) { return words; };
    run(std::move(operation), path);
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, kind);
    QCOMPARE(shown.first().message, toast);
    QVERIFY(!holder.busy);
}

// A login's needs: a step before anything is shown (its loading card
// closes), the failure told without the request's address, and the report
// worded and tagged its own way, the tag read at the moment of failure.
void TestRunOperation::ownWordingOfTheReportAndAFirstStep()
{
    Holder holder;
    Operation operation = holder.operation(QStringLiteral("wordedOperation"));
    // Gets one entry per call of onFailure, holding the number of toasts at that moment. {0} below
    // thus proves both a single call and that it came before the toast.
    QList<int> toastsBeforeFirstStep;
    operation.onFailure = [&toastsBeforeFirstStep](const std::exception_ptr &failure) {
        // A failing QCOMPARE returns from this lambda, not from the test. The append is then
        // skipped, and the list check below fails as well.
        QCOMPARE(outcomeOf(failure), OperationOutcome::Failed);
        toastsBeforeFirstStep.append(int(CustomToast::shown().size()));
    };
    operation.describe = [](const std::exception_ptr &) { return QStringLiteral("server error (500)"); };
    // The tag function holds shop by reference, and shop changes from 41 to 42 after reportAs is
    // set. The tag "wordedOperation-42" shows that it was read at the failure and not at the
    // setup.
    QString shop = QStringLiteral("41");
    operation.reportAs = stackTraceReport(QStringLiteral("Error saving: "),
                                          [&shop] { return QStringLiteral("wordedOperation-") + shop; });
    shop = QStringLiteral("42");
    QCOMPARE(run(std::move(operation), QStringLiteral("/broken")), OperationOutcome::Failed);
    QCOMPARE(toastsBeforeFirstStep, QList<int>{0});
    QCOMPARE(CustomToast::shown().size(), 1);
    QVERIFY(!holder.busy);

    // Returns the log text of the report with the expected tag, or an empty string while there is
    // none, which is what the polling below waits on.
    const auto worded = [this] {
        for (const testsupport::RecordedRequest &request : m_server.requestsTo(kReportPath)) {
            auto body = nlohmann::ordered_json::parse(request.body.toStdString());
            if (body.value("function_name", std::string()) == "wordedOperation-42")
                return QString::fromStdString(body.value("error_log", std::string()));
        }
        return QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!worded().isEmpty(), 10000);
    // The prefix, the wording from describe and the stack trace label follow one another, with
    // nothing after the label.
    QCOMPARE(worded(), QStringLiteral("Error saving: server error (500) StackTrace: "));
}

// Creates the application object before the test object, which the QWidget member needs. The moc
// output is included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRunOperation)
#include "tst_run_operation.moc"
