/*
 * Tests how quick key bursts from a scanner that acts as a keyboard are told apart from other
 * keys, first on the reader alone and then through the scope widget in a real window. One fake
 * clock supplies both the key stamps and the idle timer, so limits are met to the millisecond
 * without waiting. The reader tests hand events straight to handleKeyEvent. The scope tests send
 * them to the widget with the focus, which needs an active window first. A clock must outlive its
 * timer, which keeps a plain pointer to it.
 */
#include "core/scanner/hid_barcode_reader.h"
#include "shared/scanner/hid_barcode_scope.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Time for key stamps and the reader's idle timer; moves only when told.
class FakeClock {
public:
    quint64 now = 10'000;

    // Jumps to the new time in one step and then fires a timer that has come due, at most once per
    // call. The callback therefore sees the end of the jump: with a deadline at 10'160,
    // advance(1000) from 10'000 fires it at 11'000.
    void advance(quint64 ms)
    {
        now += ms;
        if (m_due && *m_due <= now) {
            // Both the deadline and the callback are taken out before the call. The callback may
            // start or cancel the timer again, which writes these same fields and would otherwise
            // destroy the function while it runs.
            m_due.reset();
            auto fire = std::move(m_fire);
            fire();
        }
    }

    // Defined further down, because it needs the complete FakeIdleTimer.
    std::unique_ptr<HidBarcodeReader::IdleTimer> timer();

private:
    friend class FakeIdleTimer;
    // There is room for one deadline only, so two timers on the same clock would overwrite each
    // other.
    std::optional<quint64> m_due;
    std::function<void()> m_fire;
};

// Keeps no state of its own: deadline and callback live in the clock, where advance() finds them.
class FakeIdleTimer final : public HidBarcodeReader::IdleTimer {
public:
    explicit FakeIdleTimer(FakeClock *clock) : m_clock(clock) {}
    void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
    {
        // Starting again simply replaces the earlier deadline, which is how each new key can push
        // the idle time back.
        m_clock->m_due = m_clock->now + quint64(interval.count());
        m_clock->m_fire = std::move(onTimeout);
    }
    void cancel() override
    {
        m_clock->m_due.reset();
        m_clock->m_fire = nullptr;
    }

private:
    FakeClock *m_clock;
};

std::unique_ptr<HidBarcodeReader::IdleTimer> FakeClock::timer()
{
    return std::make_unique<FakeIdleTimer>(this);
}

struct Key {
    int key;
    QString text;
};

// Tokens of a scripted key sequence: "+N" waits N ms, "?N" checks that N
// codes were delivered so far, a name is a special key, anything else is
// typed as characters.
Key keyOf(const QString &token)
{
    if (token == u"Enter")
        return {Qt::Key_Return, QStringLiteral("\r")};
    if (token == u"KpEnter")
        return {Qt::Key_Enter, QStringLiteral("\r")};
    if (token == u"Tab")
        return {Qt::Key_Tab, QStringLiteral("\t")};
    if (token == u"Esc")
        return {Qt::Key_Escape, QStringLiteral("\x1b")};
    if (token == u"Bksp")
        return {Qt::Key_Backspace, QStringLiteral("\b")};
    if (token == u"Del")
        return {Qt::Key_Delete, QStringLiteral("\x7f")};
    if (token == u"Space")
        return {Qt::Key_Space, QStringLiteral(" ")};
    if (token == u"Shift")
        return {Qt::Key_Shift, QString()};
    // The token must not be empty; the script is split with SkipEmptyParts for that reason.
    const QChar c = token.at(0);
    // Upper and lower case share a key code and differ only in the text: "a" gives Qt::Key_A with
    // the text "a", and "3" gives Qt::Key_0 + 3, which is Qt::Key_3.
    return {c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_0 + (c.unicode() - '0'), token};
}

// Delivers the event before returning, so it can live on the stack. The stamp is set by hand
// because the fake clock, not the system, says how far apart two keys are.
bool sendKey(QObject *target, QEvent::Type type, const Key &key, quint64 timestamp,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key.key, modifiers, key.text);
    event.setTimestamp(timestamp);
    return QApplication::sendEvent(target, &event);
}

}   // namespace

class TstHidBarcodeReader : public QObject {
    Q_OBJECT

private slots:
    void keySequences_data();
    void keySequences();
    void releasesAreTakenOnlyWhileAssembling();

    void scopeDeliversToTheScreen();
    void scopeLeavesKeysToTextFields();
    void scopeIgnoresModifiedKeys();
    void scopeIgnoresKeysUnderADialog();
    void scopeIgnoresKeysWhileHidden();
};

void TstHidBarcodeReader::keySequences_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("answers");   // y/n per key press, in order
    QTest::addColumn<QStringList>("codes");

    // The long wait at the end shows that the idle time does not deliver the same code a second
    // time.
    QTest::newRow("burst ending in Enter") << "1 +5 2 +5 3 +5 4 +5 5 +5 Enter +1000"
                                           << "yyyyyy" << QStringList{QStringLiteral("12345")};
    // Pins the idle limit at 160 ms after the last key. The 5 is pressed at 10'020; at 10'179
    // nothing has been delivered, at 10'180 the code has.
    QTest::newRow("burst completed by idle time") << "1 +5 2 +5 3 +5 4 +5 5 +159 ?0 +1 ?1 +1000"
                                                  << "yyyyy" << QStringList{QStringLiteral("12345")};
    // Two characters are no code, so Enter is refused and left to whoever else wants it. Three are
    // enough, as the rows below show.
    QTest::newRow("too short") << "A +5 B +5 Enter +1000"
                               << "yyn" << QStringList{};
    // The 200 ms pause is longer than the idle limit, so "12" is dropped as too short and the code
    // starts afresh at 3.
    QTest::newRow("pause splits the burst") << "1 +5 2 +200 3 +5 4 +5 5 +5 Enter"
                                            << "yyyyyy" << QStringList{QStringLiteral("345")};
    QTest::newRow("exactly 120 ms apart still one code") << "1 +120 2 +120 3 Enter"
                                                         << "yyyy" << QStringList{QStringLiteral("123")};
    // Digits are taken even at typing speed, since the reader cannot know yet what follows. Each
    // one is dropped in the pause after it, so Enter finds nothing to end and is refused.
    QTest::newRow("human typing") << "1 +200 2 +200 3 +200 Enter"
                                  << "yyyn" << QStringList{};
    QTest::newRow("Tab ends a code") << "9 +3 8 +3 7 +3 Tab"
                                     << "yyyy" << QStringList{QStringLiteral("987")};
    // The expected code is in lower case although the key codes are Key_A to Key_C, so it has to
    // be built from the text of the events.
    QTest::newRow("keypad Enter ends a code") << "a +3 b +3 c +3 KpEnter"
                                              << "yyyy" << QStringList{QStringLiteral("abc")};
    // Esc, Bksp and Del do carry text, a control character each, so checking for empty text would
    // not be enough to refuse them.
    QTest::newRow("control keys are not taken") << "Esc +5 Bksp +5 Del +5 Shift +5 Enter +1000"
                                                << "nnnnn" << QStringList{};
    // Only 50 ms lie between the codes, less than the gap allowed within one, so it is Enter alone
    // that separates them.
    QTest::newRow("two codes") << "1 +2 2 +2 3 Enter +50 4 +2 5 +2 6 Enter"
                               << "yyyyyyyy" << QStringList{QStringLiteral("123"), QStringLiteral("456")};
    // The space is an ordinary character here and also counts towards the three that a code needs.
    QTest::newRow("code not trimmed") << "1 +2 Space +2 2 Enter"
                                      << "yyyy" << QStringList{QStringLiteral("1 2")};
}

void TstHidBarcodeReader::keySequences()
{
    QFETCH(QString, script);
    QFETCH(QString, answers);
    QFETCH(QStringList, codes);

    FakeClock clock;
    QStringList delivered;
    // Declared after the clock and so destroyed before it, which the timer's pointer to the clock
    // requires.
    HidBarcodeReader reader([&](const QString &code) { delivered << code; }, clock.timer());

    QString got;
    const QStringList tokens = script.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens.at(i);
        if (token.startsWith(u'+') && token.size() > 1) {
            clock.advance(token.mid(1).toULongLong());
        } else if (token.startsWith(u'?') && token.size() > 1) {
            QCOMPARE(delivered.size(), token.mid(1).toInt());
        } else {
            const Key key = keyOf(token);
            QKeyEvent press(QEvent::KeyPress, key.key, Qt::NoModifier, key.text);
            press.setTimestamp(clock.now);
            got += reader.handleKeyEvent(&press) ? u'y' : u'n';
        }
    }
    QCOMPARE(got, answers);
    QCOMPARE(delivered, codes);
    // Each script ends with a closing key or a long wait, so nothing may be left half assembled.
    QVERIFY(!reader.isAssembling());
}

// The same release event is offered three times, before, during and after a burst, and only the
// state of the reader decides the answer.
void TstHidBarcodeReader::releasesAreTakenOnlyWhileAssembling()
{
    FakeClock clock;
    HidBarcodeReader reader([](const QString &) {}, clock.timer());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QVERIFY(!reader.handleKeyEvent(&release));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    press.setTimestamp(clock.now);
    QVERIFY(reader.handleKeyEvent(&press));
    QVERIFY(reader.isAssembling());
    QVERIFY(reader.handleKeyEvent(&release));
    QEvent other(QEvent::FocusIn);
    QVERIFY(!reader.handleKeyEvent(&other));
    // Exactly the idle limit. The single character is dropped and the reader is at rest again.
    clock.advance(160);
    QVERIFY(!reader.isAssembling());
    QVERIFY(!reader.handleKeyEvent(&release));
}

namespace {

// A screen with a button and a text field, wrapped in a scope.
struct ScopedScreen {
    // The order of these members matters. They are destroyed from the last to the first, so window
    // takes the scope and its timer down while clock and delivered still exist.
    FakeClock clock;
    QStringList delivered;
    QWidget window;
    QPushButton *button = nullptr;
    QLineEdit *field = nullptr;
    QLineEdit *readOnlyField = nullptr;
    HidBarcodeScope *scope = nullptr;

    ScopedScreen()
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        button = new QPushButton(QStringLiteral("Pay"));
        field = new QLineEdit;
        readOnlyField = new QLineEdit(QStringLiteral("Table 4"));
        readOnlyField->setReadOnly(true);
        layout->addWidget(button);
        layout->addWidget(field);
        layout->addWidget(readOnlyField);
        scope = new HidBarcodeScope(
            content, [this](const QString &code) { delivered << code; }, true, nullptr, clock.timer());
        // Adding the scope to this layout makes window its parent, so window also deletes it.
        auto *outer = new QVBoxLayout(&window);
        outer->addWidget(scope);
    }

    // Has to succeed before scan() is used: Qt reports a focus widget only for an active window.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Types `text` and Enter a few ms apart into whatever has the focus;
    // true when a code was delivered.
    bool scan(const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const QChar c : text) {
            // Looked up anew for each key, because a key may move the focus. Without a focus
            // widget the window itself gets the keys.
            QObject *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
            const Key key = keyOf(QString(c));
            // The release is stamped 1 ms after the press and the next press follows 4 ms after
            // this one, far inside the gap allowed within a code.
            sendKey(target, QEvent::KeyPress, key, clock.now, modifiers);
            sendKey(target, QEvent::KeyRelease, key, clock.now + 1, modifiers);
            clock.advance(4);
        }
        QObject *target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, modifiers, QStringLiteral("\r"));
        enter.setTimestamp(clock.now);
        QApplication::sendEvent(target, &enter);
        // Looks at everything delivered since the screen was built, not just at this scan. After
        // one success it stays true, so tests with several scans compare delivered itself.
        return !delivered.isEmpty();
    }
};

}   // namespace

void TstHidBarcodeReader::scopeDeliversToTheScreen()
{
    ScopedScreen screen;
    QVERIFY(screen.show());
    screen.button->setFocus();
    QCOMPARE(QApplication::focusWidget(), screen.button);
    // The scan must be taken before the button sees it; a key that got through could press "Pay".
    int clicks = 0;
    connect(screen.button, &QPushButton::clicked, [&] { ++clicks; });
    QVERIFY(screen.scan(QStringLiteral("12345")));
    QCOMPARE(screen.delivered, QStringList{QStringLiteral("12345")});
    QCOMPARE(clicks, 0);
}

void TstHidBarcodeReader::scopeLeavesKeysToTextFields()
{
    ScopedScreen screen;
    QVERIFY(screen.show());
    screen.field->setFocus();
    screen.scan(QStringLiteral("12345"));
    QVERIFY(screen.delivered.isEmpty());
    QCOMPARE(screen.field->text(), QStringLiteral("12345"));

    // A read-only field is no text field.
    screen.readOnlyField->setFocus();
    QCOMPARE(QApplication::focusWidget(), screen.readOnlyField);
    // Three characters are the shortest code. That 678 is the only entry also shows that nothing
    // of the earlier 12345 was kept.
    screen.scan(QStringLiteral("678"));
    QCOMPARE(screen.delivered, QStringList{QStringLiteral("678")});
}

void TstHidBarcodeReader::scopeIgnoresModifiedKeys()
{
    ScopedScreen screen;
    QVERIFY(screen.show());
    screen.button->setFocus();
    // The events carry the same text as in a plain scan, so the modifier is the only thing that
    // can make the scope refuse them.
    screen.scan(QStringLiteral("12345"), Qt::ControlModifier);
    screen.scan(QStringLiteral("12345"), Qt::AltModifier);
    QVERIFY(screen.delivered.isEmpty());
}

void TstHidBarcodeReader::scopeIgnoresKeysUnderADialog()
{
    ScopedScreen screen;
    QVERIFY(screen.show());
    // Declared after screen and so destroyed before its parent window, which therefore never tries
    // to delete this stack object.
    QDialog dialog(&screen.window);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ok->setFocus();
    screen.scan(QStringLiteral("12345"));
    QVERIFY(screen.delivered.isEmpty());

    dialog.close();
    screen.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.window));
    screen.button->setFocus();
    // The same scope works again once the dialog is gone, and the list holds 777 alone, so the
    // scan under the dialog was dropped and not put off.
    QVERIFY(screen.scan(QStringLiteral("777")));
    QCOMPARE(screen.delivered, QStringList{QStringLiteral("777")});
}

void TstHidBarcodeReader::scopeIgnoresKeysWhileHidden()
{
    ScopedScreen screen;
    QVERIFY(screen.show());
    // Hiding the scope hides the widgets inside it too, so they lose the focus and the keys of
    // scan() go elsewhere.
    screen.scope->hide();
    screen.scan(QStringLiteral("12345"));
    QVERIFY(screen.delivered.isEmpty());
}

QTEST_MAIN(TstHidBarcodeReader)
#include "tst_hid_barcode_reader.moc"
