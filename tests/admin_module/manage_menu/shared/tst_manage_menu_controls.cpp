// The shared controls of the menu screens: the amount formatter's clean-up
// and caret, and the row controls that report taps without keeping state.
#include "admin_module/manage_menu/shared/formatters/decimal_input_formatter.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace managemenu;

// Checks the menu controls without a form or a back end. The formatter is tried twice: as a
// function from a text and caret to a cleaned text and caret, and attached to a line edit whose
// keys pass through it one at a time. The switch and the square buttons are clicked while signal
// spies record what they report, and the switch has to keep its value until the test, acting as
// its owner, sets another.
class TestManageMenuControls : public QObject {
    Q_OBJECT

private slots:
    void decimalCleansTyping_data();
    void decimalCleansTyping();
    void decimalFieldKeepsCaret();
    void statusSwitchReportsAndWaitsForOwner();
    void squareButtonsReportTaps();
};

void TestManageMenuControls::decimalCleansTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("shownCursor");
    QTest::newRow("comma") << "1,5" << 3 << "1.5" << 3;
    // The second point goes and the digit after it stays: one character before the caret is
    // dropped, so caret 5 becomes 4.
    QTest::newRow("second point") << "1.2.3" << 5 << "1.23" << 4;
    // Six decimals fit, so the final 3 is cut and the caret at the end steps back from 9 to 8.
    QTest::newRow("seventh decimal") << "0.9876543" << 9 << "0.987654" << 8;
    QTest::newRow("letters mid-text") << "12a3" << 3 << "123" << 2;
    QTest::newRow("caret clamped") << "abc" << 1 << "" << 0;
    QTest::newRow("leading point kept") << ".5" << 2 << ".5" << 2;
    QTest::newRow("trailing point kept") << "12." << 3 << "12." << 3;
    QTest::newRow("leading zeros kept") << "007" << 1 << "007" << 1;
    QTest::newRow("empty") << "" << 0 << "" << 0;
}

void TestManageMenuControls::decimalCleansTyping()
{
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QString, shown);
    QFETCH(int, shownCursor);
    const EditedText result = DecimalInputFormatter(6).format({typed, cursor});
    QCOMPARE(result.text, shown);
    QCOMPARE(result.cursor, shownCursor);
}

void TestManageMenuControls::decimalFieldKeepsCaret()
{
    QLineEdit line;
    QString kept;
    const DecimalInputFormatter two(2);
    // textEdited is sent for typing and not for setText(), so a text set by program does not come
    // back through this slot.
    QObject::connect(&line, &QLineEdit::textEdited, &line, [&] { kept = two.applyTo(&line); });
    // Key by key: the comma becomes a point, 2 and 5 fill the two decimals, and 7 is dropped.
    QTest::keyClicks(&line, QStringLiteral("3,257"));
    QCOMPARE(line.text(), QStringLiteral("3.25"));
    QCOMPARE(kept, QStringLiteral("3.25"));
    // A digit typed in front moves the caret on, nothing is cut from it.
    line.setCursorPosition(0);
    QTest::keyClicks(&line, QStringLiteral("1"));
    QCOMPARE(line.text(), QStringLiteral("13.25"));
    QCOMPARE(line.cursorPosition(), 1);
}

void TestManageMenuControls::statusSwitchReportsAndWaitsForOwner()
{
    ManageMenuStatusSwitch toggle;
    toggle.setValue(true);
    QSignalSpy asked(&toggle, &ManageMenuStatusSwitch::changeRequested);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    // The signal carries the wanted value, the opposite of the shown one; takeFirst() also empties
    // the spy for the checks below.
    QCOMPARE(asked.takeFirst().at(0).toBool(), false);
    // The owner decides the position.
    QVERIFY(toggle.value());
    toggle.setLoading(true);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    toggle.click();
    QVERIFY(asked.isEmpty());
    toggle.setLoading(false);
    toggle.setValue(false);
    toggle.click();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.takeFirst().at(0).toBool(), true);
}

void TestManageMenuControls::squareButtonsReportTaps()
{
    ManageMenuEditButton edit;
    ManageMenuDeleteButton remove;
    QCOMPARE(edit.size(), QSize(32, 32));
    QCOMPARE(remove.size(), QSize(32, 32));
    QSignalSpy edited(&edit, &QAbstractButton::clicked);
    QSignalSpy removed(&remove, &QAbstractButton::clicked);
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::mouseClick(&remove, Qt::LeftButton);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(removed.size(), 1);
}

QTEST_MAIN(TestManageMenuControls)
#include "tst_manage_menu_controls.moc"
