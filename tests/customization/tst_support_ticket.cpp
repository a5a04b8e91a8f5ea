// The support ticket against the stand-in: a ticket sent is the one the back
// end keeps and the form starts again empty; the form's checks; the order
// of the offline and priority refusals; a refused or silent back end; the
// phone number asked only in demo mode; and the contact links.
#include "backend_stub.h"
#include "help_test_setup.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/support_provider.h"
#include "support/support_repository.h"
#include "support/ui_lookups.h"
#include "support/view/support_ticket_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using json = nlohmann::ordered_json;
using support::SupportContact;
using support::SupportProvider;
using support::SupportRepository;
using support::SupportSubmitStatus;
using support::SupportTicketScreen;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kTicketPath = QStringLiteral("/api/UserMaster/AddShopSupportTicket");

// Stands in for the connectivity check. The flag is taken by value, so the coroutine has its own
// copy.
QCoro::Task<bool> answer(bool online)
{
    co_return online;
}

// The chain behind the screen: client, repository, provider. Members are initialised in the order
// they are declared, so that order must stay. The provider's callback holds this object's address,
// so a Form must not be copied or moved.
struct Form {
    // The lambda reads the member through this, because plain online would mean the constructor's
    // parameter. The member is set after the provider is built, so the callback may only run once
    // construction is over.
    Form(const ApiSettings &settings, bool online = true)
        : client(settings), repository(client), provider(repository, {}, [this] { return answer(this->online); }),
          online(online)
    {
    }
    ApiClient client;
    SupportRepository repository;
    SupportProvider provider;
    bool online;
};

// Looks for a label with exactly this text. isHidden() tells whether the label itself was hidden,
// not whether it can be seen on screen, so the state of its parents does not matter.
bool shownLabel(const QWidget *screen, const QString &text)
{
    for (const QLabel *label : screen->findChildren<QLabel *>())
        if (label->text() == text && !label->isHidden())
            return true;
    return false;
}

// Writes into the real widgets without trimming, so any blanks given here reach the screen's own
// handling.
void fill(SupportTicketScreen &screen, const QString &subject, const QString &message)
{
    screen.subjectField()->setText(subject);
    screen.messageField()->setPlainText(message);
}

}   // namespace

// Most tests build a Form and put a SupportTicketScreen on its provider, then submit and look at
// the toasts, the provider's state and what the server received. The field checks, the submission
// outcomes and the contact links are tested without that screen.
class TestSupportTicket : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { helptest::prepare(m_dir, m_window); }

    // Runs before each test and each data row. Demo mode is switched off here because
    // theDemoAsksForAPhone() turns it on, and the setting would otherwise add a phone field to
    // later screens.
    void init()
    {
        CustomToast::closeAll();
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setShopName(QStringLiteral("Demo Kitchen")));
        QCoro::waitFor(AppPref::setIsDemoMode(false));
        // The country behind the "+1" dial code that the demo test expects.
        QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("US")));
    }

    // Sent from the screen: the stand-in keeps what was typed, trimmed, with
    // the choices; the form is empty again and nothing stays chosen.
    void aTicketSentIsKeptAndTheFormEmptied()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Form form(standIn.settings());
        // Declared after the form, so the screen is destroyed before the provider it refers to,
        // and before its parent window, which is a member.
        SupportTicketScreen screen(
            form.provider, SupportContact{QStringLiteral("+1 555 010"), QStringLiteral("a@b.test")}, {}, &m_window);
        screen.show();
        QVERIFY(!screen.phoneField());
        fill(screen, QStringLiteral("  Printer offline "), QStringLiteral("  The kitchen printer stopped.  "));
        // The category is set on the provider and the priority is clicked on the screen, so the
        // two checks that follow cover both directions: from widget to state and from state to
        // widget.
        form.provider.setCategory(QStringLiteral("Technical Issue"));
        QTest::mouseClick(screen.priorities()->button(QStringLiteral("High")), Qt::LeftButton);
        QCOMPARE(form.provider.state().selectedPriority, std::optional<QString>(QStringLiteral("High")));
        QCOMPARE(screen.categoryField()->currentText(), QStringLiteral("Technical Issue"));
        // Sending goes on after this call returns, so the success toast is awaited as the sign
        // that the ticket has been handled.
        screen.submit();
        QTRY_COMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Support ticket sent successfully!")});

        const json tickets = standIn.stub->seed().value("support_tickets", json::array());
        // Exactly one ticket, which also shows that the seed brought none of its own and that
        // nothing was sent twice.
        QCOMPARE(tickets.size(), size_t(1));
        const json &ticket = tickets.front();
        // The shop id is a string in a ticket, unlike the number used in a device registration.
        QCOMPARE(ticket["shop_id"], json("1001"));
        QCOMPARE(ticket["subject"], json("Printer offline"));
        QCOMPARE(ticket["message"], json("The kitchen printer stopped."));
        QCOMPARE(ticket["category"], json("Technical Issue"));
        QCOMPARE(ticket["priority_level"], json("High"));
        // Outside demo mode the phone number is sent as null, not left out. The ticket is read
        // through a const reference, so this lookup cannot create the key itself.
        QVERIFY(ticket["phno"].is_null());
        QVERIFY(screen.subjectField()->text().isEmpty());
        QVERIFY(screen.messageField()->toPlainText().isEmpty());
        // Compared with a default state, so category, priority and the sending mark are all
        // checked at once. The lines after it make sure the widgets followed.
        QCOMPARE(form.provider.state(), support::SupportTicketState{});
        QCOMPARE(screen.categoryField()->currentIndex(), -1);
        QVERIFY(!screen.priorities()->button(QStringLiteral("High"))->isChecked());
    }

    // An empty expected error means the field is accepted.
    void formChecks_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("subjectError");
        QTest::addColumn<QString>("messageError");
        const QString tooShort = QStringLiteral("Message must be at least 10 characters");
        QTest::newRow("blank subject") << QStringLiteral("   ") << QStringLiteral("long enough text")
                                       << QStringLiteral("Please enter a subject") << QString();
        // Blanks and line breaks alone count as no message, so the text asks for one instead of
        // complaining about the length.
        QTest::newRow("no message") << QStringLiteral("S") << QStringLiteral("  \n ") << QString()
                                    << QStringLiteral("Please enter a message");
        // Nine characters plus four blanks make 13, which would pass if the blanks were counted.
        // The minimum applies to the trimmed text.
        QTest::newRow("nine characters, blanks around")
            << QStringLiteral("S") << QStringLiteral("  123456789  ") << QString() << tooShort;
        // The lower limit itself: exactly 10 characters after trimming are accepted.
        QTest::newRow("ten characters") << QStringLiteral("S") << QStringLiteral(" 1234567890 ") << QString()
                                        << QString();
    }
    void formChecks()
    {
        QFETCH(QString, subject);
        QFETCH(QString, message);
        QFETCH(QString, subjectError);
        QFETCH(QString, messageError);
        // The checks are static, so no screen is needed. They return no value for a valid field,
        // which is turned into an empty string to match the rows.
        QCOMPARE(SupportTicketScreen::subjectError(subject).value_or(QString()), subjectError);
        QCOMPARE(SupportTicketScreen::messageError(message).value_or(QString()), messageError);
    }

    // An invalid form sends nothing, and says which field is wrong.
    void anIncompleteFormSendsNothing()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        Form form(testsupport::settingsAt(api.baseUrl()));
        SupportTicketScreen screen(form.provider, SupportContact{}, {}, &m_window);
        screen.show();
        // The message has five characters and no category is chosen, so two fields are wrong at
        // the same time.
        fill(screen, QStringLiteral("Subject"), QStringLiteral("short"));
        // With a priority chosen, a missing priority cannot be the reason why nothing is sent.
        form.provider.setPriority(QStringLiteral("Low"));
        screen.submit();
        QVERIFY(api.requests().isEmpty());
        // Mistakes in the fields are shown as labels on the form, both at once, and not as toasts.
        QVERIFY(testsupport::toastTexts().isEmpty());
        QVERIFY(shownLabel(&screen, QStringLiteral("Please select a category")));
        QVERIFY(shownLabel(&screen, QStringLiteral("Message must be at least 10 characters")));
    }

    // What the provider answers and what it leaves chosen.
    void submissionOutcomes_data()
    {
        // online and priority set up the provider, status and never shape the server's reply, and
        // outcome and sent are what must come of it.
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("priority");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("never");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("sent");
        // Both reasons to refuse apply here, being offline and having no priority, and offline
        // must win.
        QTest::newRow("offline comes first")
            << false << false << 200 << false << int(SupportSubmitStatus::offline) << 0;
        QTest::newRow("offline with a priority")
            << false << true << 200 << false << int(SupportSubmitStatus::offline) << 0;
        // Online, but refused before anything goes out, hence 0 requests sent.
        QTest::newRow("no priority") << true << false << 200 << false << int(SupportSubmitStatus::noPriority) << 0;
        QTest::newRow("refused") << true << true << 500 << false << int(SupportSubmitStatus::failed) << 1;
        // The 200 is never delivered; the repository's time-out ends the wait and gives the same
        // outcome as a refusal, though one request did go out.
        QTest::newRow("no answer") << true << true << 200 << true << int(SupportSubmitStatus::failed) << 1;
        QTest::newRow("accepted") << true << true << 200 << false << int(SupportSubmitStatus::success) << 1;
    }
    void submissionOutcomes()
    {
        QFETCH(bool, online);
        QFETCH(bool, priority);
        QFETCH(int, status);
        QFETCH(bool, never);
        QFETCH(int, outcome);
        QFETCH(int, sent);
        FakeHttpServer api;
        QVERIFY(api.start());
        CannedReply reply = CannedReply::json("{}", status);
        reply.never = never;
        api.reply("POST", kTicketPath, reply);
        Form form(testsupport::settingsAt(api.baseUrl()), online);
        // Keeps the row without an answer short; the other rows get their reply at once or send
        // nothing.
        form.repository.setTimeout(std::chrono::milliseconds(200));
        form.provider.setCategory(QStringLiteral("Other"));
        if (priority)
            form.provider.setPriority(QStringLiteral("Critical"));
        // Taken after the choices are made, so a failed submission can be compared with exactly
        // what was selected before it.
        const support::SupportTicketState before = form.provider.state();
        const SupportSubmitStatus result = QCoro::waitFor(
            form.provider.submitTicket(QStringLiteral("Something broke today"), std::nullopt, QStringLiteral("S")));
        QCOMPARE(int(result), outcome);
        QCOMPARE(int(api.requestsTo(kTicketPath).size()), sent);
        // Sending must be over on each path, including refusals and the time-out, or the form
        // would stay busy.
        QVERIFY(!form.provider.state().isSending);
        // Only an accepted ticket clears the choices.
        if (result == SupportSubmitStatus::success)
            QCOMPARE(form.provider.state(), support::SupportTicketState{});
        else
            QCOMPARE(form.provider.state(), before);
    }

    // In demo mode the phone is asked for, with the country's dial code in
    // front of it; an empty number is refused by the field.
    void theDemoAsksForAPhone()
    {
        // Set before the screen is built, as it decides whether the screen has a phone field at
        // all.
        QCoro::waitFor(AppPref::setIsDemoMode(true));
        FakeHttpServer api;
        QVERIFY(api.start());
        api.reply("POST", kTicketPath, CannedReply::json("{}"));
        Form form(testsupport::settingsAt(api.baseUrl()));
        SupportTicketScreen screen(form.provider, SupportContact{}, {}, &m_window);
        screen.show();
        QVERIFY(screen.phoneField());
        QCOMPARE(screen.dialCode(), QStringLiteral("+1"));
        // Everything except the phone is valid, so an empty number is the only thing that can stop
        // the first submit.
        fill(screen, QStringLiteral("Subject"), QStringLiteral("A long enough message"));
        form.provider.setCategory(QStringLiteral("Other"));
        form.provider.setPriority(QStringLiteral("Low"));
        screen.submit();
        QVERIFY(api.requests().isEmpty());
        // The same screen must accept a second try once the number is there; the refused one
        // leaves it usable.
        screen.phoneField()->setText(QStringLiteral("2025550143"));
        screen.submit();
        QTRY_COMPARE(api.requestsTo(kTicketPath).size(), qsizetype(1));
        const json body = json::parse(api.requestsTo(kTicketPath).first().body.toStdString());
        // The dial code is put directly in front of the digits: "+1" and "2025550143" become
        // "+12025550143".
        QCOMPARE(body["phno"], json("+12025550143"));
        QStringList keys;
        // The ordered JSON type keeps the keys as they stood in the body, so this checks their
        // order as well as their names. A sorting type would hide a change.
        for (const auto &item : body.items())
            keys << QString::fromStdString(item.key());
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(keys, (QStringList{"shop_id", "subject", "category", "message", "priority_level", "phno"}));
    }

    void contactLinks()
    {
        const SupportContact contact{QStringLiteral("+1 (555) 010-0199"), QStringLiteral("help@tablorix-pos.test")};
        // The call link drops spaces, brackets and hyphens but keeps the plus: "+1 (555) 010-0199"
        // becomes "+15550100199". The chat link further down drops the plus too.
        QCOMPARE(contact.callLink().toString(), QStringLiteral("tel:+15550100199"));
        QCOMPARE(contact.mailLink().toString(), QStringLiteral("mailto:help@tablorix-pos.test"));
        // The ampersand in the shop name is there to test the encoding: left as it is, it would
        // end the text parameter after "Demo ".
        const QUrl chat = contact.chatLink(QStringLiteral("Demo & Co"), QStringLiteral("1001"));
        QCOMPARE(chat.host(), QStringLiteral("wa.me"));
        QCOMPARE(chat.path(), QStringLiteral("/15550100199"));
        QCOMPARE(QUrlQuery(chat).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 QStringLiteral("Hello, I need support from Demo & Co. My Support Pin: 1001"));

        // A link that cannot be opened says so.
        QList<QUrl> opened;
        // Takes the place of the system's link opener: it records the link and reports failure, so
        // nothing is really opened and the toast must appear.
        support::SupportContactSection section(contact, [&opened](const QUrl &link) {
            opened << link;
            return false;
        });
        QTest::mouseClick(section.findChild<QPushButton *>(QStringLiteral("callCard")), Qt::LeftButton);
        // One click asks for one link, the phone link, and the toast then repeats that link in
        // full.
        QCOMPARE(opened, QList<QUrl>{contact.callLink()});
        QCOMPARE(testsupport::toastTexts(), QStringList{QStringLiteral("Could not launch tel:+15550100199")});
    }

private:
    // Shared by all tests of the class; the window is also the parent of the screens they build.
    QTemporaryDir m_dir;
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestSupportTicket)
#include "tst_support_ticket.moc"
