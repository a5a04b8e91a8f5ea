// The shared pieces of the painted lists: columns spread by their parts with
// the rounding left to the last, narrow lists down to their first column,
// and a click let go on a control told by that control's number.

#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <vector>

namespace {

// Three controls at fixed places of the cell; the middle one is not there.
class ThreeControls : public paintedrows::PaintedDelegate {
public:
    using PaintedDelegate::PaintedDelegate;

protected:
    // The empty rectangle in the middle holds its place in the list, so the last control is still
    // number 2. For a cell at (100, 40) the first control covers x 100 to 109 and the last x 120
    // to 129, both y 40 to 49.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &) const override
    {
        const QPoint at = cell.topLeft();
        return {QRect(at + QPoint(0, 0), QSize(10, 10)), QRect(), QRect(at + QPoint(20, 0), QSize(10, 10))};
    }
};

QList<int> columnWidths(const QTableView &view)
{
    QList<int> widths;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        widths.append(view.isColumnHidden(column) ? -1 : view.columnWidth(column));
    return widths;
}

}   // namespace

class TestPaintedRows : public QObject {
    Q_OBJECT

private slots:
    void columnsFollowTheViewport_data()
    {
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<QList<int>>("widths");
        // The parts add up to 7, so 700 pixels give 100 for each part.
        QTest::newRow("even split") << QList<int>{2, 1, 2, 2} << 700 << false << QList<int>{200, 100, 200, 200};
        // The shares are cut to whole pixels: the first three columns get 200, 100 and 200, and
        // the last takes what is left, 703 - 500 = 203.
        QTest::newRow("rounding to the last")
            << QList<int>{2, 1, 2, 2} << 703 << false << QList<int>{200, 100, 200, 203};
        QTest::newRow("narrow: first column only")
            << QList<int>{1, 2, 2, 2} << 703 << true << QList<int>{703, -1, -1, -1};
    }

    void columnsFollowTheViewport()
    {
        QFETCH(QList<int>, parts);
        QFETCH(int, width);
        QFETCH(bool, narrow);
        QFETCH(QList<int>, widths);
        QStandardItemModel model(1, int(parts.size()));
        // The lambda below reads this flag by reference for as long as the view lives. Flag and
        // model are declared ahead of the window, so they are still there while the window and its
        // children are torn down.
        bool isNarrow = false;
        const std::vector<int> shares(parts.begin(), parts.end());
        QWidget window;
        QTableView *view = paintedrows::listView(
            &model, shares, [&isNarrow] { return isNarrow; }, &window);
        // A hidden widget gets its resize event only once it is shown, and the spread under test
        // hangs on that event, so the window must be shown before the resize.
        window.show();
        paintedrows::showNarrow(view, shares, narrow, 96, 56);
        isNarrow = narrow;
        // The spread is redone on the viewport's resize, with the flag as it
        // is by then.
        view->resize(width, 300);
        // Nothing may take width from the viewport, such as a frame or a row header, or the
        // expected column widths would no longer add up.
        QCOMPARE(view->viewport()->width(), width);
        QCOMPARE(columnWidths(*view), widths);
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), narrow ? 96 : 56);
        // And back: the other columns show again, or hide.
        paintedrows::showNarrow(view, shares, !narrow, 96, 56);
        QCOMPARE(view->isColumnHidden(int(parts.size()) - 1), !narrow);
    }

    void pagesShowLoaderEmptyOrList_data()
    {
        QTest::addColumn<bool>("hasEmptyPage");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("shown");
        QTest::newRow("loading wins") << true << true << true << "loader";
        QTest::newRow("no entries") << true << false << true << "empty";
        QTest::newRow("entries") << true << false << false << "list";
        // Without an empty page the empty list itself stays in view.
        QTest::newRow("no empty page: the empty list") << false << false << true << "list";
        QTest::newRow("no empty page, loading") << false << true << false << "loader";
    }

    void pagesShowLoaderEmptyOrList()
    {
        QFETCH(bool, hasEmptyPage);
        QFETCH(bool, loading);
        QFETCH(bool, empty);
        QFETCH(QString, shown);
        QWidget screen;
        QStandardItemModel model;
        QTableView *list = paintedrows::listView(
            &model, std::vector<int>{1}, [] { return false; }, &screen);
        list->setObjectName(QStringLiteral("list"));
        QLabel *none = hasEmptyPage ? new QLabel(&screen) : nullptr;
        if (none)
            none->setObjectName(QStringLiteral("empty"));
        QStackedLayout *pages = paintedrows::listPages(list, none, &screen);
        screen.setLayout(pages);
        paintedrows::showListPage(pages, loading, empty);
        QCOMPARE(paintedrows::isLoaderShown(pages), shown == QLatin1String("loader"));
        // The loader page has no object name set here, so it is told by isLoaderShown alone; the
        // other two are told by name.
        if (shown != QLatin1String("loader"))
            QCOMPARE(pages->currentWidget()->objectName(), shown);
    }

    void releaseOnAControlPressesIt_data()
    {
        QTest::addColumn<QEvent::Type>("type");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("control");
        // The cell starts at (100, 40).
        QTest::newRow("first") << QEvent::MouseButtonRelease << Qt::LeftButton << QPoint(105, 45) << true << 0;
        // x 125 falls in the rectangle from 120 to 129. The answer is 2, not 1, because the
        // missing second control is counted.
        QTest::newRow("third keeps its number")
            << QEvent::MouseButtonRelease << Qt::LeftButton << QPoint(125, 45) << true << 2;
        QTest::newRow("between controls")
            << QEvent::MouseButtonRelease << Qt::LeftButton << QPoint(115, 45) << false << -1;
        QTest::newRow("right button") << QEvent::MouseButtonRelease << Qt::RightButton << QPoint(105, 45) << false
                                      << -1;
        QTest::newRow("press only") << QEvent::MouseButtonPress << Qt::LeftButton << QPoint(105, 45) << false << -1;
    }

    void releaseOnAControlPressesIt()
    {
        QFETCH(QEvent::Type, type);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, at);
        QFETCH(bool, taken);
        QFETCH(int, control);
        QStandardItemModel model(3, 1);
        // -1 stays in place when the callback is not called, so a press reported by mistake shows
        // up in the comparisons at the end.
        int pressedRow = -1;
        int pressedControl = -1;
        ThreeControls delegate(
            [&](int row, int which) {
                pressedRow = row;
                pressedControl = which;
            },
            nullptr);
        QStyleOptionViewItem option;
        option.rect = QRect(100, 40, 200, 50);
        QMouseEvent event(type, QPointF(at), QPointF(at), button, button, Qt::NoModifier);
        // The last of three rows is used, so a row number left at 0 or mixed up with control 0
        // would be noticed.
        QCOMPARE(delegate.editorEvent(&event, &model, option, model.index(2, 0)), taken);
        QCOMPARE(pressedControl, control);
        QCOMPARE(pressedRow, taken ? 2 : -1);
    }
};

// QTEST_MAIN creates the application object that widgets need before any test runs. The moc output
// is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPaintedRows)
#include "tst_painted_rows.moc"
