// The label designer and its live preview: the preview's geometry and lines
// against the design, the designer's inputs editing the shared design, and a
// test label printed on the printer stand-in.
#include "core/prefs/app_pref.h"
#include "print_module/controller/label_layout.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/view/label_printer/label_preview.h"
#include "print_module/view/label_printer/label_printer_design_screen.h"
#include "printer_stub.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/guarded_test_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using print::LabelContentField;
using Role = labelpreview::LineRole;

// Works the designer screen as a user would: a case finds an input by object name, clicks or
// types, then reads the outcome from the provider's design, the preview row, the stored text or
// the toasts. The geometry, caption, column and sticker-line functions are checked directly,
// without a screen. AppPref and the toasts are shared between cases, so init clears the design and
// printers and cleanup closes the toasts. Each case declares the provider before the screen built
// on it, so the provider is destroyed last.
class TestLabelDesigner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to precede any screen, because captions and toast messages are compared with their
        // English wording.
        QVERIFY(tablorix_test::loadEnglishTexts());
        QCoro::waitFor(AppPref::init());
        // The cards are sized by the shared style sheet.
        qApp->setStyleSheet(AppStyle::styleSheet());
        // The host is a member because toasts need a window that lasts across cases, while each
        // screen is local to one.
        CustomToast::setHost(&m_window);
    }
    // Each case starts from a fresh install's design and no printers.
    void init()
    {
        // A provider picks up the stored design when it is built, so the reset must be finished
        // before the case body starts.
        QCoro::waitFor(AppPref::setCustomizeLableSetting(QString()));
        QCoro::waitFor(AppPref::setPrinterList({}));
    }
    // Cases check toasts by count and position, so one left over from an earlier case would shift
    // the expected entries.
    void cleanup() { CustomToast::closeAll(); }

    void previewGeometry_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<double>("gapMm");
        QTest::addColumn<double>("stickerWidth");
        QTest::addColumn<double>("stickerHeight");
        QTest::addColumn<double>("feed");
        // The sticker's width is capped at 280, giving 280 / 40 = 7 pixels per millimetre, so 30
        // mm becomes 210 and the 2 mm feed becomes 14.
        QTest::newRow("40x30 wide") << 600.0 << 40.0 << 30.0 << 2.0 << 280.0 << 210.0 << 14.0;
        QTest::newRow("100x50 wide") << 600.0 << 100.0 << 50.0 << 2.0 << 280.0 << 140.0 << 5.6;
        // At 120 wide the true height would be about 83, so the minimum of 90 applies. The feed
        // follows the height actually used: 90 / 40 × 2 = 4.5, not the 4.1 the width scale would
        // give.
        QTest::newRow("58x40 narrow") << 120.0 << 58.0 << 40.0 << 2.0 << 120.0 << 90.0 << 4.5;
        // The width has a minimum too: 50, even when only 20 is available.
        QTest::newRow("tiny space") << 20.0 << 40.0 << 30.0 << 0.0 << 50.0 << 90.0 << 0.0;
        // At 7 pixels per millimetre the 20 mm gap would take 140, but the feed stops at 40.
        QTest::newRow("feed capped") << 600.0 << 40.0 << 30.0 << 20.0 << 280.0 << 210.0 << 40.0;
        // 100 mm at 14 pixels each would be 1400, cut to the maximum of 320. The feed shrinks with
        // it: 320 / 100 × 2 = 6.4.
        QTest::newRow("tall label") << 600.0 << 20.0 << 100.0 << 2.0 << 280.0 << 320.0 << 6.4;
    }
    void previewGeometry()
    {
        QFETCH(double, available);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(double, gapMm);
        const auto g = labelpreview::geometry(available, widthMm, heightMm, 1, 2, gapMm);
        // With the fixed 1 and 2 passed above, no row has a sideways gap, and the marker is as
        // wide as the sticker.
        QCOMPARE(g.gap, 0.0);
        QTEST(g.stickerWidth, "stickerWidth");
        QTEST(g.stickerHeight, "stickerHeight");
        QTEST(g.feed, "feed");
        QCOMPARE(g.markerWidth, g.stickerWidth);
    }

    void customSizeFallsBackForPreview_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::newRow("typed") << "50"
                               << "25" << 50.0 << 25.0;
        QTest::newRow("empty") << ""
                               << "" << 40.0 << 30.0;
        QTest::newRow("zero") << "0"
                              << "0" << 40.0 << 30.0;
        // The two inputs fall back separately, here for different reasons: a negative width and a
        // height that is no number.
        QTest::newRow("negative") << "-5"
                                  << "abc" << 40.0 << 30.0;
    }
    void customSizeFallsBackForPreview()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        PrinterProvider provider;
        LabelPrinterDesignScreen screen(provider);
        // Index 6 is the custom size. Without this click the inputs stay hidden and the measures
        // come from a listed size.
        screen.findChild<QPushButton *>(QStringLiteral("size6"))->click();
        auto *w = screen.findChild<QLineEdit *>(QStringLiteral("customWidth"));
        auto *h = screen.findChild<QLineEdit *>(QStringLiteral("customHeight"));
        // The screen is never shown, so isVisible would be false regardless; isHidden reads the
        // input's own state.
        QVERIFY(!w->isHidden());
        w->setText(width);
        h->setText(height);
        QTEST(provider.labelDesignSettings().widthMm(), "widthMm");
        QTEST(provider.labelDesignSettings().heightMm(), "heightMm");
        // The design keeps what was typed even when the measure fell back, so a half-finished
        // entry isn't replaced under the user's cursor.
        QCOMPARE(provider.labelDesignSettings().customWidth, width);
    }

    void feedCaption_data()
    {
        QTest::addColumn<double>("gap");
        QTest::addColumn<QString>("caption");
        QTest::newRow("whole") << 2.0 << "next label · 2 mm feed";
        QTest::newRow("half") << 2.5 << "next label · 2.5 mm feed";
        QTest::newRow("none") << 0.0 << "next label · 0 mm feed";
        // Guards the number format: dropping the decimals of 20.0 must not take the zero of 20
        // with them.
        QTest::newRow("twenty") << 20.0 << "next label · 20 mm feed";
    }
    void feedCaption()
    {
        QFETCH(double, gap);
        QTEST(labelpreview::nextLabelCaption(gap), "caption");
    }

    void gridColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("typography");
        // The rows at 399 and 400 pin the exact step from one field column to two. The other steps
        // are only bracketed: fields are still 3 at 750 and 5 at 900.
        QTest::newRow("399") << 399.0 << 1 << 1;
        QTest::newRow("400") << 400.0 << 2 << 1;
        QTest::newRow("480") << 480.0 << 2 << 2;
        QTest::newRow("640") << 640.0 << 3 << 2;
        QTest::newRow("750") << 750.0 << 3 << 3;
        QTest::newRow("900") << 900.0 << 5 << 3;
    }
    void gridColumns()
    {
        QFETCH(double, width);
        QTEST(labeldesign::contentFieldColumns(width), "fields");
        QTEST(labeldesign::typographyColumns(width), "typography");
    }

    void stickerLinesFollowTheDesign()
    {
        // init doesn't reset the shop's name and currency. Emptying them brings out the fallback
        // outlet name and the "$" expected below.
        QCoro::waitFor(AppPref::setShopName(QString()));
        QCoro::waitFor(AppPref::setShopCurrency(QString()));
        print::LabelDesignSettings design;
        QList<labelpreview::StickerLine> lines =
            labelpreview::stickerLines(design, labelpreview::sampleContent(design));
        QList<Role> roles;
        for (const auto &l : lines)
            roles.append(l.role);
        // The six default fields give one line each, in printing order, plus the rule that divides
        // the order's lines from the item's.
        QCOMPARE(roles, (QList<Role>{Role::Outlet, Role::OrderRef, Role::Rule, Role::Quantity, Role::ItemName,
                                     Role::Price, Role::Extra}));
        QCOMPARE(lines[0].text, QStringLiteral("TABLORIX POS"));
        QCOMPARE(lines[3].text, QStringLiteral("3x "));
        // The price covers the whole quantity: 3 × 12.99 = 38.97. With a separate label per piece,
        // below, each sticker shows "1x " and 12.99.
        QCOMPARE(lines[5].text, QStringLiteral("$ 38.97"));

        design.separateLabelPerQty = true;
        lines = labelpreview::stickerLines(design, labelpreview::sampleContent(design));
        QCOMPARE(lines[3].text, QStringLiteral("1x "));
        QCOMPARE(lines[5].text, QStringLiteral("$ 12.99"));

        design.enabledFields = {LabelContentField::dateTime};
        lines = labelpreview::stickerLines(design, labelpreview::sampleContent(design));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].role, Role::DateTime);
        // The rule follows as soon as there is a line for it to close, even with no item lines
        // after it. With no fields at all it goes too, and the list is empty.
        QCOMPARE(lines[1].role, Role::Rule);

        design.enabledFields = {};
        QVERIFY(labelpreview::stickerLines(design, labelpreview::sampleContent(design)).isEmpty());
    }

    void freshDesignerAndLiveEdits()
    {
        PrinterProvider provider;
        LabelPrinterDesignScreen screen(provider);
        screen.resize(1200, 800);
        QVERIFY(screen.findChild<QPushButton *>(QStringLiteral("size0"))->isChecked());
        // The custom inputs are hidden through a container two levels up. The input's own isHidden
        // would still be false, so the container has to be asked.
        QVERIFY(
            screen.findChild<QLineEdit *>(QStringLiteral("customWidth"))->parentWidget()->parentWidget()->isHidden());
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("verticalGap"))->text(), QStringLiteral("2"));
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("outletNameSize"))->text(), QStringLiteral("14"));
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("itemNameSize"))->text(), QStringLiteral("12"));
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("detailsExtrasSize"))->text(), QStringLiteral("9"));
        // Check boxes carry the field's label as object name, so a renamed label changes this
        // lookup as well.
        int on = 0;
        for (LabelContentField field : print::labelContentFields())
            on += screen.findChild<QCheckBox *>(print::labelOf(field))->isChecked() ? 1 : 0;
        QCOMPARE(on, 6);
        // Every card sits in its grid, not only the last one made.
        QCOMPARE(screen.findChild<QCheckBox *>(QStringLiteral("Outlet Name"))->parentWidget()->layout()->count(), 11);
        QCOMPARE(screen.findChild<QPushButton *>(QStringLiteral("size0"))->parentWidget()->layout()->count(), 7);
        // Qt takes a single & in a button's text as a shortcut mark, so the caption doubles it.
        // The object name keeps the plain label.
        QCOMPARE(screen.findChild<QCheckBox *>(QStringLiteral("Date & Time"))->text(), QStringLiteral("Date && Time"));

        screen.findChild<QPushButton *>(QStringLiteral("size5"))->click();
        QCOMPARE(provider.labelDesignSettings().widthMm(), 100.0);
        screen.findChild<QCheckBox *>(QStringLiteral("Item Notes"))->click();
        QVERIFY(provider.labelDesignSettings().isEnabled(LabelContentField::itemNotes));
        // Zero is a valid gap and stays 0.0, unlike negative or unreadable text, which gives 2.0.
        screen.findChild<QLineEdit *>(QStringLiteral("verticalGap"))->setText(QStringLiteral("0"));
        QCOMPARE(provider.labelDesignSettings().verticalGapMm(), 0.0);
        auto *row = screen.findChild<PreviewStickersRow *>();
        row->resize(400, 300);
        // The preview has followed the edits: size 5 is 100 mm wide, so 280 / 100 = 2.8 pixels per
        // millimetre, and its 50 mm height gives 140.
        QCOMPARE(row->currentGeometry().stickerHeight, 140.0);
        QCOMPARE(row->currentGeometry().feed, 0.0);
        // Stored designs name every field, on or off, so finding "Item Notes" here would mean an
        // edit was saved without being asked for.
        QVERIFY(AppPref::getCustomizeLableSetting().isEmpty()
                || !AppPref::getCustomizeLableSetting().contains(QStringLiteral("\"Item Notes\"")));
    }

    // At phone width the designer scrolls only up and down: nothing in it
    // is wider than the window.
    void noSidewaysScrollAtPhoneWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("small phone") << 320;
        QTest::newRow("phone") << 390;
    }
    void noSidewaysScrollAtPhoneWidth()
    {
        QFETCH(int, width);
        PrinterProvider provider;
        LabelPrinterDesignScreen screen(provider);
        // An explicit minimum keeps the layout from imposing its own, which could hold the window
        // wider than the phone width under test.
        screen.setMinimumSize(1, 1);
        screen.resize(width, 800);
        screen.show();
        // Layout and scroll ranges are only settled once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *scroll = screen.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QString widest;
        for (QWidget *child : scroll->widget()->findChildren<QWidget *>()) {
            if (!child->isVisible())
                continue;
            // Named are the pieces that by themselves need more than the window.
            const int needs = child->minimumSizeHint().width();
            // Feeds the failure message only and decides nothing. A piece is named when it comes
            // within 24 pixels of the viewport's width: in a 320 viewport, from 297 up.
            if (needs > scroll->viewport()->width() - 24)
                widest += QStringLiteral(" %1:%2(%3)")
                              .arg(child->objectName(), QString::fromLatin1(child->metaObject()->className()))
                              .arg(needs);
        }
        // A maximum of 0 means there is nothing to scroll sideways. It is retried because the
        // layout may still be settling after the window appears.
        QTRY_VERIFY2(scroll->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("past the edge:") + widest));
    }

    void testPrintWithoutLabelPrinterSavesFirst()
    {
        PrinterProvider provider;
        LabelPrinterDesignScreen screen(provider);
        screen.findChild<QPushButton *>(QStringLiteral("size2"))->click();
        screen.findChild<QPushButton *>(QStringLiteral("testPrint"))->click();
        // The click returns before the work is done, so both toasts are awaited before they are
        // read by position.
        QTRY_COMPARE(CustomToast::shown().size(), 2);
        QCOMPARE(CustomToast::shown().at(0).message, QStringLiteral("Configure a printer for label printing first"));
        QCOMPARE(CustomToast::shown().at(1).message, QStringLiteral("Label Printer Design saved successfully"));
        // Nothing but the test print was clicked after choosing the size, so that button saves the
        // design even with no printer to send to.
        QCOMPARE(print::LabelDesignSettings::fromJson(AppPref::getCustomizeLableSetting()).sizeIndex, 2);
    }

    void testPrintReachesTheLabelPrinter()
    {
        // LABEL_TEST_OUTPUT names a folder that outlasts the run; the default lies in m_dir, which
        // is deleted with the test object.
        const QString folder = qEnvironmentVariable("LABEL_TEST_OUTPUT", m_dir.filePath(QStringLiteral("labels")));
        PrinterStub stub(folder);
        // Port 0 lets the system pick a free one. The stub must be listening before the printer is
        // added, since its port goes into the printer's record.
        QVERIFY(stub.start(QHostAddress::LocalHost, 0));
        // Set up before the click, so a job that arrives quickly is still counted.
        QSignalSpy received(&stub, &PrinterStub::jobReceived);
        PrinterProvider provider;
        provider.addNewPrinter(
            QStringLiteral(R"({"lable":"Stickers","id":"127.0.0.1","type":"WIFI/LAN","port":"%1","label":true})")
                .arg(stub.port()));
        LabelPrinterDesignScreen screen(provider);
        screen.findChild<QCheckBox *>(QStringLiteral("Item Notes"))->click();
        screen.findChild<QPushButton *>(QStringLiteral("testPrint"))->click();
        QVERIFY(received.wait(15000));
        // The job can reach the stub before the sender reports success, so the toast is retried.
        // The isEmpty check keeps first() off an empty list.
        QTRY_VERIFY(!CustomToast::shown().isEmpty()
                    && CustomToast::shown().first().message == QStringLiteral("Test label sent to Stickers"));
        // Reading job 0 relies on the wait above having succeeded. The height check rules out an
        // almost empty page but says nothing about what is drawn on it.
        const QList<QImage> pages = PrinterStub::decodeRaster(stub.jobs().at(0).bytes);
        QVERIFY(!pages.isEmpty());
        QVERIFY(pages.first().height() > 50);
    }

private:
    QWidget m_window;
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestLabelDesigner)
#include "tst_label_designer.moc"
