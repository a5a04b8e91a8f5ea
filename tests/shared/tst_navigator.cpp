// The screen stack: what shows, what is kept and what is let go.
#include "shared/navigation/navigator.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    void pushPopAndReplace();
    void removeAllLeavesOnlyTheNewScreen();
    void screensPushedBeforeAHostShowOnceAttached();
    void aScreenMayPopItself();
};

void TestNavigator::pushPopAndReplace()
{
    QStackedWidget host;
    Navigator navigator;
    navigator.attach(&host);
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
    QTRY_VERIFY(second.isNull());

    QPointer<QWidget> replaced = first;
    auto *third = new QWidget;
    navigator.pushReplacement(third);
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.current(), third);
    QTRY_VERIFY(replaced.isNull());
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
    QCOMPARE(host.count(), 1);
    QCOMPARE(host.currentWidget(), login);
    QTRY_VERIFY(a.isNull() && b.isNull());
    QVERIFY(navigator.popUntil(login));
    QVERIFY(!navigator.popUntil(nullptr));
}

void TestNavigator::screensPushedBeforeAHostShowOnceAttached()
{
    Navigator navigator;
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
    navigator.push(new QWidget);
    QPointer<QWidget> top = new QWidget;
    navigator.push(top);
    // Deleting later keeps the popping screen alive to the end of its slot.
    QTimer::singleShot(0, top, [&navigator, top] {
        QVERIFY(navigator.pop());
        QVERIFY(!top.isNull());
    });
    QTRY_VERIFY(top.isNull());
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
