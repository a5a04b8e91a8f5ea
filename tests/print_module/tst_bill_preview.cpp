// The on-screen bill of demo mode: its pages shown, "Print Bill" printing
// each time it is pressed while the dialog stays open, and the zoom bounds.
#include "print_module/preview/bill_preview_dialog.h"
#include "print_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

class TestBillPreview : public QObject {
    Q_OBJECT

private slots:
    void printsEachPressAndStaysOpen()
    {
        int prints = 0;
        BillPreviewDialog dialog(samplePage(4, false), [&] { ++prints; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pageCount(), 1);
        QCOMPARE(dialog.width(), 330);
        const auto *pages = dialog.findChild<QScrollArea *>()->widget();
        QVERIFY(!static_cast<const QLabel *>(pages)->pixmap().isNull());
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
        QCOMPARE(prints, 2);
        QVERIFY(dialog.isVisible());
        // The button floats at the bottom right corner.
        const QRect button = dialog.printButton()->geometry();
        QCOMPARE(dialog.width() - button.right() - 1, 16);
        QCOMPARE(dialog.height() - button.bottom() - 1, 16);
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
