// The on-screen bill of demo mode: its pages shown, "Print Bill" printing
// and closing the preview, the preview taking input over a modal dialog, and
// the zoom bounds.
#include "localization/asset_loader.h"
#include "print_module/preview/bill_preview_dialog.h"
#include "print_test_support.h"
#include "shared/navigation/navigator.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

namespace {

// A click as the window system delivers it, so that a window that a modal
// dialog blocks does not get it.
void clickThroughItsWindow(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, widget->mapTo(widget->window(), widget->rect().center()));
}

}   // namespace

class TestBillPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets")); }

    // The button shows a picture of the program's own set, no emoji the
    // face may lack; pressed, it prints and the preview closes.
    void printsAndCloses()
    {
        int prints = 0;
        BillPreviewDialog dialog(samplePage(4, false), [&] { ++prints; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pageCount(), 1);
        QCOMPARE(dialog.width(), 330);
        const auto *pages = dialog.findChild<QScrollArea *>()->widget();
        QVERIFY(!static_cast<const QLabel *>(pages)->pixmap().isNull());
        QVERIFY(!dialog.printButton()->icon().isNull());
        const QString label = dialog.printButton()->text();
        QVERIFY2(std::none_of(label.cbegin(), label.cend(), [](QChar c) { return c.isSurrogate(); }),
                 qPrintable(label));
        // The button floats at the bottom right corner.
        const QRect button = dialog.printButton()->geometry();
        QCOMPARE(dialog.width() - button.right() - 1, 16);
        QCOMPARE(dialog.height() - button.bottom() - 1, 16);
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QCOMPARE(prints, 1);
        QVERIFY(!dialog.isVisible());
    }

    // Opened from a dialog that holds input (as the order-complete dialog
    // does), the preview is the one that answers, and the dialog below it
    // answers again once it has closed.
    void previewOverAModalDialogTakesInput()
    {
        QStackedWidget window;
        window.resize(800, 600);
        navigatorKey().attach(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog below(&window);
        below.setModal(true);
        auto *done = new QPushButton(QStringLiteral("Done"), &below);
        int doneClicks = 0;
        connect(done, &QPushButton::clicked, &below, [&] { ++doneClicks; });
        below.resize(300, 200);
        below.open();
        QVERIFY(QTest::qWaitForWindowExposed(&below));

        int prints = 0;
        BillPreviewDialog::present(samplePage(), [&] { ++prints; });
        QPointer<BillPreviewDialog> preview;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<BillPreviewDialog *>(top); found && found->isVisible())
                preview = found;
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        clickThroughItsWindow(done);
        QCOMPARE(doneClicks, 0);
        clickThroughItsWindow(preview->printButton());
        QCOMPARE(prints, 1);
        QTRY_VERIFY(!preview || !preview->isVisible());
        clickThroughItsWindow(done);
        QCOMPARE(doneClicks, 1);
    }

    void lastLineClearsThePrintButton_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("short bill") << 3;
        QTest::newRow("bill longer than the window") << 80;
    }

    // Scrolled to its end, the receipt's last line shows above the floating
    // "Print Bill" button, not under it.
    void lastLineClearsThePrintButton()
    {
        QFETCH(int, lines);
        BillPreviewDialog dialog(samplePage(lines, false), {});
        dialog.resize(330, 500);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *scroll = dialog.findChild<QScrollArea *>();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const auto *pages = static_cast<const QLabel *>(scroll->widget());
        // The sheet ends with an 8-pixel gap below its page.
        const int receiptEnd = pages->contentsRect().top() + pages->pixmap().height() - 8;
        const int shownEnd = pages->mapTo(&dialog, QPoint(0, receiptEnd)).y();
        QVERIFY2(shownEnd <= dialog.printButton()->geometry().top(),
                 qPrintable(QStringLiteral("receipt ends at %1, button at %2")
                                .arg(shownEnd)
                                .arg(dialog.printButton()->geometry().top())));
    }

    void zoomIsBounded()
    {
        BillPreviewDialog dialog(samplePage(), {});
        const int before = static_cast<QLabel *>(dialog.findChild<QScrollArea *>()->widget())->pixmap().width();
        dialog.setZoom(10);
        QCOMPARE(dialog.zoom(), 4.0);
        const int after = static_cast<QLabel *>(dialog.findChild<QScrollArea *>()->widget())->pixmap().width();
        QVERIFY(after > 3 * before);
        dialog.setZoom(0);
        QCOMPARE(dialog.zoom(), 0.5);
    }

    void unreadableBytesShowNoPage()
    {
        BillPreviewDialog dialog(QByteArray("not a pdf"), {});
        QCOMPARE(dialog.pageCount(), 0);
        QVERIFY(static_cast<QLabel *>(dialog.findChild<QScrollArea *>()->widget())->pixmap().isNull());
    }
};

QTEST_MAIN(TestBillPreview)
#include "tst_bill_preview.moc"
