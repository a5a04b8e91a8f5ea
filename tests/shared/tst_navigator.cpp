// The screen stack: what shows, what is kept and what is let go.
#include "shared/navigation/navigator.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

// Each test builds its own host and navigator, so nothing carries over from one to the next.
class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    void pushPopAndReplace();
    void removeAllLeavesOnlyTheNewScreen();
    void screensPushedBeforeAHostShowOnceAttached();
    void aScreenMayPopItself();
    void screensFromBuildersAreMadeAgainInPlace();
    void aBuilderThatMakesNothingKeepsTheScreen();
};

void TestNavigator::pushPopAndReplace()
{
    QStackedWidget host;
    Navigator navigator;
    navigator.attach(&host);
    // Attached before the first push, so the count at the end covers every step of the test.
    QSignalSpy changed(&navigator, &Navigator::changed);

    auto *first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    navigator.push(first);
    navigator.push(second);
    QCOMPARE(host.currentWidget(), second.data());
    QCOMPARE(navigator.depth(), 2);

    QVERIFY(navigator.pop());
    QCOMPARE(host.currentWidget(), first);
    QVERIFY(!navigator.pop());   // the first screen stays
    // The popped screen leaves the host at once but is deleted later, hence the waiting check.
    QTRY_VERIFY(second.isNull());

    QPointer<QWidget> replaced = first;
    auto *third = new QWidget;
    navigator.pushReplacement(third);
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.current(), third);
    QTRY_VERIFY(replaced.isNull());
    // Two pushes, one successful pop and one replacement make 4. The refused pop on the last
    // screen emits nothing.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(navigator.context(), &host);
}

void TestNavigator::removeAllLeavesOnlyTheNewScreen()
{
    QStackedWidget host;
    Navigator navigator;
    navigator.attach(&host);
    QPointer<QWidget> a = new QWidget;
    QPointer<QWidget> b = new QWidget;
    navigator.push(a);
    navigator.push(b);
    auto *login = new QWidget;
    navigator.pushAndRemoveAll(login);
    QCOMPARE(navigator.depth(), 1);
    // The old screens are out of the host immediately, although their deletion is awaited further
    // down.
    QCOMPARE(host.count(), 1);
    QCOMPARE(host.currentWidget(), login);
    QTRY_VERIFY(a.isNull() && b.isNull());
    // Succeeds with nothing to pop, as login is already on top. A target that is not on the stack,
    // such as null, gives false.
    QVERIFY(navigator.popUntil(login));
    QVERIFY(!navigator.popUntil(nullptr));
}

void TestNavigator::screensPushedBeforeAHostShowOnceAttached()
{
    Navigator navigator;
    // Without a host there is no context widget, yet push() already accepts screens and attach()
    // shows them afterwards.
    QCOMPARE(navigator.context(), nullptr);
    auto *home = new QWidget;
    navigator.push(home);
    QStackedWidget host;
    navigator.attach(&host);
    QCOMPARE(host.currentWidget(), home);
}

void TestNavigator::aScreenMayPopItself()
{
    QStackedWidget host;
    Navigator navigator;
    navigator.attach(&host);
    // A screen underneath is needed, because pop() refuses to remove the last one.
    navigator.push(new QWidget);
    QPointer<QWidget> top = new QWidget;
    navigator.push(top);
    // Deleting later keeps the popping screen alive to the end of its slot.
    QTimer::singleShot(0, top, [&navigator, top] {
        QVERIFY(navigator.pop());
        // The timer uses top as its context object, so this code runs on behalf of the very screen
        // that was just popped. It must still exist here and may go once the event loop continues.
        QVERIFY(!top.isNull());
    });
    QTRY_VERIFY(top.isNull());
}

namespace {

// A screen that counts how often its builder made one.
Navigator::Build counted(const QString &name, int &made)
{
    // The name is copied but the counter is held by reference. The navigator keeps the builder for
    // later rebuilds, so the counter must live as long as any rebuild can happen.
    return [name, &made] {
        ++made;
        auto *screen = new QWidget;
        screen->setObjectName(name);
        return screen;
    };
}

}   // namespace

void TestNavigator::screensFromBuildersAreMadeAgainInPlace()
{
    QStackedWidget host;
    Navigator navigator;
    navigator.attach(&host);
    int homes = 0, reports = 0, languages = 0;
    navigator.pushAndRemoveAll(counted(QStringLiteral("home"), homes));
    auto *plain = new QWidget;
    // Pushed as a finished widget with no builder, so a rebuild has no means of making it again
    // and leaves it alone.
    navigator.push(plain);
    navigator.push(counted(QStringLiteral("reports"), reports));
    navigator.push(counted(QStringLiteral("languages"), languages));
    // Positions in the host follow the stack: home 0, plain 1, reports 2, languages 3.
    QPointer<QWidget> oldHome = host.widget(0);
    QPointer<QWidget> oldReports = host.widget(2);
    QPointer<QWidget> languageScreen = navigator.current();
    markFollowsLanguage(languageScreen);
    QSignalSpy changed(&navigator, &Navigator::changed);

    // Home and reports are made again. The plain widget has no builder and the language screen is
    // marked as following by itself, so neither is counted.
    QCOMPARE(navigator.rebuildForLanguage(), 2);
    QCOMPARE(homes, 2);
    QCOMPARE(reports, 2);
    QCOMPARE(languages, 1);   // it follows the language itself
    // One signal for the whole rebuild, not one per screen.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(navigator.depth(), 4);
    QCOMPARE(navigator.current(), languageScreen.data());
    QCOMPARE(host.currentWidget(), languageScreen.data());
    QCOMPARE(host.count(), 4);
    QTRY_VERIFY(oldHome.isNull() && oldReports.isNull());

    // Going back walks the same way, through the new screens.
    QVERIFY(navigator.pop());
    QCOMPARE(navigator.current()->objectName(), QStringLiteral("reports"));
    QCOMPARE(host.currentWidget(), navigator.current());
    QVERIFY(navigator.pop());
    // The same pointer as before the rebuild, still in its old place between the two new screens.
    QCOMPARE(navigator.current(), plain);
    QVERIFY(navigator.pop());
    QCOMPARE(navigator.current()->objectName(), QStringLiteral("home"));

    // The top screen is made again too when it does not follow by itself.
    QPointer<QWidget> oldTop = navigator.current();
    // Home is the sole screen left. Its builder has now run for the push and for two rebuilds,
    // which gives the 3 checked below.
    QCOMPARE(navigator.rebuildForLanguage(), 1);
    QVERIFY(navigator.current() != oldTop.data());
    QCOMPARE(host.currentWidget(), navigator.current());
    QCOMPARE(homes, 3);
}

void TestNavigator::aBuilderThatMakesNothingKeepsTheScreen()
{
    QStackedWidget host;
    Navigator navigator;
    navigator.attach(&host);
    bool offered = true;
    // The builder runs during push(), while offered is still true, so a first screen exists.
    // Capturing the flag by reference lets the test make later runs return null.
    navigator.push([&offered]() -> QWidget * { return offered ? new QWidget : nullptr; });
    QWidget *first = navigator.current();
    QVERIFY(first);
    offered = false;
    // A null result is not counted as a rebuild, and the old screen stays on the stack.
    QCOMPARE(navigator.rebuildForLanguage(), 0);
    QCOMPARE(navigator.current(), first);
    // An empty builder is ignored and adds no entry to the stack.
    navigator.push(Navigator::Build{});
    QCOMPARE(navigator.depth(), 1);
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
