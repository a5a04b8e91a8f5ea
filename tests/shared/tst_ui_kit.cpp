// The look and the shared controls: breakpoints, colour texts, toasts on an
// injected clock, the busy-guarded button and the pager.
#include "shared/controls/blinking_new_order_icon.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/custom_pagination.h"
#include "shared/controls/custom_search_field.h"
#include "shared/controls/line_breaks.h"
#include "shared/controls/trailing_margin.h"
#include "shared/controls/wrap_layout.h"
#include "shared/fx_button/fx_button.h"
#include "shared/icons.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "localization/asset_loader.h"
#include "support/english_texts.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"
#include "shared/toast/custom_toast.h"

#include <QAction>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <stdexcept>

using namespace std::chrono_literals;
using OptText = std::optional<QString>;

namespace {

// Holds an action open until the test lets it go.
class Gate : public QObject {
    Q_OBJECT
signals:
    // A signal is not remembered: an emission made while nothing awaits it is lost. The action has
    // to be started first, so that it already hangs in its co_await when the test emits.
    void opened();
};

// The messages in the order CustomToast::shown() gives them. The tests compare whole lists, so
// this checks the order of the stack and the number of toasts in one go.
QList<QString> shownMessages()
{
    QList<QString> messages;
    for (const CustomToast::Shown &toast : CustomToast::shown())
        messages.append(toast.message);
    return messages;
}

}   // namespace

// The window and the toast clock are shared by the tests. init() makes both afresh before each
// test function and each data row, and cleanup() takes them down, so no toast, time or widget size
// carries over from one case to the next.
class TestUiKit : public QObject {
    Q_OBJECT

private slots:
    // The pager's captions and info line are compared in English below. If the texts do not load,
    // Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    void init();
    void cleanup();

    void breakpoints_data();
    void breakpoints();
    void colourTexts_data();
    void colourTexts();
    void liteTintMovesTowardsWhite();
    void busyButtonKeepsItsFill_data();
    void busyButtonKeepsItsFill();
    void bundledFontsLoadFromTypefaceFolders();
    void wrapLayoutFillsRowsFromTheLeadingSide_data();
    void wrapLayoutFillsRowsFromTheLeadingSide();
    void backArrowTurnsWithTheDirection();
    void trailingMarginFollowsTheDirectionBesideOtherChildren();
    void captionsBreakIntoLinesThatFit_data();
    void captionsBreakIntoLinesThatFit();
    void everyLanguagesScriptHasGlyphs_data();
    void everyLanguagesScriptHasGlyphs();

    void toastsStackNewestOnTopAndEachClosesOnTime();
    void toastCloseButtonAndPeriodicCheck();

    void doubleClickRunsTheActionOnce();
    void failingActionReturnsToItsLabelAndRethrows();

    void pagerWindow_data();
    void pagerWindow();
    void pagerAsksForOtherPagesOnly();
    void pagerWithoutEntriesTakesNoSpace();

    void newOrderIconBlinksOnlyWhileTheAlertIsOn();
    void searchFieldPassesEveryKeystroke();

private:
    // Host of the toasts and parent of most controls under test. The controls made on a test's
    // stack go before it, as cleanup() runs after the test function has returned.
    std::unique_ptr<QWidget> m_window;
    // The time the toasts believe it is. Tests move it by hand instead of waiting.
    std::chrono::milliseconds m_now{0};
};

void TestUiKit::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 700);
    m_window->show();
    m_now = 0ms;
    CustomToast::setHost(m_window.get());
    // The clock reads m_now at each call, so assigning m_now also moves time for toasts that are
    // already up. It holds this test object, which is why cleanup() replaces it with an empty one.
    CustomToast::setClock([this] { return m_now; });
}

void TestUiKit::cleanup()
{
    // The toasts close while their host still exists; the window goes last.
    CustomToast::closeAll();
    CustomToast::setClock({});
    // One test shortens the check to 1 ms. Without this line the tests after it would keep that
    // pace.
    CustomToast::setCheckInterval(100ms);
    m_window.reset();
}

// Each limit is tried from both sides: 599 is the last mobile width and 600 the first medium one,
// 1199 the last medium and 1200 the first large one. Exactly one flag is true in each row.
void TestUiKit::breakpoints_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<bool>("medium");
    QTest::addColumn<bool>("large");
    QTest::newRow("599") << 599 << true << false << false;
    QTest::newRow("600") << 600 << false << true << false;
    QTest::newRow("1199") << 1199 << false << true << false;
    QTest::newRow("1200") << 1200 << false << false << true;
}

void TestUiKit::breakpoints()
{
    QFETCH(int, width);
    QFETCH(bool, mobile);
    QFETCH(bool, medium);
    QFETCH(bool, large);
    // The window's width decides, not the asking view's.
    m_window->resize(width, 500);
    // At 100 wide this child would count as mobile in each row if its own width were read, so the
    // rows from 600 up tell the two readings apart.
    auto *narrow = new QWidget(m_window.get());
    narrow->resize(100, 100);
    QCOMPARE(Responsive::isMobile(narrow), mobile);
    QCOMPARE(Responsive::isMediumScreen(narrow), medium);
    QCOMPARE(Responsive::isLargeScreen(narrow), large);
    // Fractional widths are not rounded up to the next limit: 599.9 is still mobile and 1199.9
    // still medium.
    QVERIFY(Responsive::isMobileWidth(599.9));
    QVERIFY(Responsive::isMediumWidth(1199.9));
}

// The same text is read in two ways. parseHex is strict and gives nothing for what it cannot take,
// while itemCardColorFrom gives a colour for each of these texts. The column is optional because a
// missing text is a case of its own beside an empty one.
void TestUiKit::colourTexts_data()
{
    QTest::addColumn<OptText>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QRgb>("parsed");
    QTest::addColumn<QRgb>("itemCard");
    // Teal is both the colour that 0AA89E spells and the one the item card shows for unreadable
    // text.
    const QRgb teal = theme::kBrandTeal;
    QTest::newRow("with #") << OptText("#0AA89E") << true << teal << teal;
    QTest::newRow("without #") << OptText("0AA89E") << true << teal << teal;
    QTest::newRow("two #") << OptText("##0AA89E") << false << QRgb(0) << teal;
    // The expected card colour is FF followed by the five digits, FF0AA89, read as one number:
    // 0x0FF0AA89. Its alpha is therefore 0F, its red F0, its green AA and its blue 89.
    QTest::newRow("five digits") << OptText("0AA89") << false << QRgb(0) << QRgb(0x0FF0AA89);
    QTest::newRow("empty") << OptText("") << false << QRgb(0) << teal;
    QTest::newRow("nothing") << OptText() << false << QRgb(0) << teal;
    QTest::newRow("not hex") << OptText("GG0AA89E") << false << QRgb(0) << teal;
    // Eight digits carry the alpha first: 80 is the alpha and FF0000 the red.
    QTest::newRow("with alpha") << OptText("80FF0000") << true << QRgb(0x80FF0000) << QRgb(0x80FF0000);
    // The strict reading refuses the blanks around the text, while the item card still finds the
    // red in it.
    QTest::newRow("red with blanks") << OptText(" #FF0000 ") << false << QRgb(0) << QRgb(0xFFFF0000);
    QTest::newRow("null text") << OptText("null") << false << QRgb(0) << teal;
    QTest::newRow("XYZ") << OptText("XYZ") << false << QRgb(0) << teal;
}

void TestUiKit::colourTexts()
{
    QFETCH(OptText, text);
    QFETCH(bool, parses);
    QFETCH(QRgb, parsed);
    QFETCH(QRgb, itemCard);
    const std::optional<QColor> colour = CustomColors::parseHex(text);
    QCOMPARE(colour.has_value(), parses);
    // The parsed column is only a filler where parses is false, and reading through an empty
    // optional would be undefined.
    if (parses)
        QCOMPARE(colour->rgba(), parsed);
    QCOMPARE(CustomColors::itemCardColorFrom(text).rgba(), itemCard);
}

// Teal is 10, 168, 158. Keeping about 8 % of each channel's distance from white gives 255 - 245 *
// 0.08 = 235.4, 255 - 87 * 0.08 = 248.04 and 255 - 97 * 0.08 = 247.24, which match the expected
// values.
void TestUiKit::liteTintMovesTowardsWhite()
{
    const QColor lite = CustomColors::liteFrom(theme::color(theme::kBrandTeal));
    QCOMPARE(lite.red(), 235);
    QCOMPARE(lite.green(), 248);
    QCOMPARE(lite.blue(), 247);
    QCOMPARE(lite.alpha(), 255);
}

// Builds a small asset folder with one real font and one unreadable file side by side under
// fonts/dejavu, then points the asset root at it. The count of 1 shows that the bad file neither
// counts nor keeps the good one from loading.
void TestUiKit::bundledFontsLoadFromTypefaceFolders()
{
    const QString source = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(source))
        QSKIP("the set-up's DejaVu font is not installed");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("fonts/dejavu")));
    QVERIFY(QFile::copy(source, dir.filePath(QStringLiteral("fonts/dejavu/DejaVuSans.ttf"))));
    QFile broken(dir.filePath(QStringLiteral("fonts/dejavu/broken.woff2")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    // Closed before loading, so that the bytes have reached the file when the loader opens it.
    broken.close();
    // The root holds for the whole program, so the old one is kept and put back for the tests that
    // follow.
    const QString previousRoot = assets::root();
    assets::setRoot(dir.path());

    // A file the font engine cannot read is skipped, not counted.
    QCOMPARE(AppTextStyles::loadBundledFonts(), 1);
    assets::setRoot(previousRoot);
}

void TestUiKit::wrapLayoutFillsRowsFromTheLeadingSide_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QList<int>>("lefts");   // of the three tiles, in order
    QTest::newRow("left to right") << false << QList<int>{0, 110, 0};
    // The left-to-right places mirrored in 250: 250 - 0 - 100 = 150 for the first and third tile,
    // 250 - 110 - 100 = 40 for the second.
    QTest::newRow("right to left") << true << QList<int>{150, 40, 150};
}

// Tiles 100 wide in a row 250 wide, 10 apart: two on the first row, the third
// on the next, starting at the side the language reads from.
void TestUiKit::wrapLayoutFillsRowsFromTheLeadingSide()
{
    QFETCH(bool, rightToLeft);
    QFETCH(QList<int>, lefts);
    QWidget area;
    area.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto *layout = new WrapLayout(10, 10, &area);
    QList<QWidget *> tiles;
    for (int i = 0; i < 3; ++i) {
        auto *tile = new QWidget(&area);
        tile->setFixedSize(100, 40);
        layout->addWidget(tile);
        tiles.append(tile);
    }
    // The geometry is given straight to the layout, so the tiles are placed without showing the
    // area. Two tiles need 100 + 10 + 100 = 210 of the 250; a third would need 320 and moves to
    // the next row.
    layout->setGeometry(QRect(0, 0, 250, 200));
    QList<int> shown;
    for (const QWidget *tile : std::as_const(tiles))
        shown.append(tile->x());
    QCOMPARE(shown, lefts);
    // Tile height 40 plus the gap of 10 between rows.
    QCOMPARE(tiles[2]->y(), 50);
}

// A back button built before the language turns the screens right to left
// still points back afterwards, and again after the way back.
void TestUiKit::backArrowTurnsWithTheDirection()
{
    QPushButton back;
    showBackArrow(&back, QStringLiteral("Back"));
    QCOMPARE(back.text(), QStringLiteral("← Back"));
    // showBackArrow is not called again: the caption has to follow the change of direction by
    // itself.
    back.setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(back.text(), QStringLiteral("→ Back"));
    back.setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(back.text(), QStringLiteral("← Back"));
}

// A password field's eye sits at its trailing end, beside the other objects a
// field holds (its actions, a validator); the text keeps clear of it when
// the direction turns, and a second call only changes the room.
void TestUiKit::trailingMarginFollowsTheDirectionBesideOtherChildren()
{
    QLineEdit field;
    // A line edit makes a button child of its own for an action, so the field has children before
    // the margin helper adds anything.
    field.addAction(new QAction(&field), QLineEdit::TrailingPosition);
    // A plain child without a name, owned by the field, as a validator would be.
    new QObject(&field);
    setTrailingTextMargin(&field, 30);
    QCOMPARE(field.textMargins(), QMargins(0, 0, 30, 0));
    field.setLayoutDirection(Qt::RightToLeft);
    // QMargins takes left, top, right, bottom, so the trailing room is the third value in
    // left-to-right and the first in right-to-left.
    QCOMPARE(field.textMargins(), QMargins(30, 0, 0, 0));
    // Changed while the field runs right to left and checked after it turns back: the new room has
    // to outlast the turn, and the left side has to return to 0.
    setTrailingTextMargin(&field, 44);
    field.setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(field.textMargins(), QMargins(0, 0, 44, 0));
    // Still one watch: the other children were never taken for it.
    QCOMPARE(field.findChildren<QObject *>(QStringLiteral("tablorix_trailing_margin_watch"), Qt::FindDirectChildrenOnly)
                 .size(),
             1);
}

// The line counts hold for the body font at size 14, in which the test breaks the captions. The
// long German word has no space to break at, so it stays one line though it is wider than 40, and
// a line break already in the caption stays even where the width would hold it all.
void TestUiKit::captionsBreakIntoLinesThatFit_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::newRow("fits as it is") << QStringLiteral("Add Image / GIF") << 400 << 1;
    QTest::newRow("longer language") << QStringLiteral("Bild / GIF hinzufügen") << 120 << 2;
    QTest::newRow("a word wider than the room stays whole") << QStringLiteral("Bestellungssynchronisierung") << 40 << 1;
    QTest::newRow("its own line breaks stay") << QStringLiteral("Scan me\nto order") << 400 << 2;
}

// A button draws line breaks but never wraps: its caption comes broken into
// lines no wider than the button, at its spaces, with every word kept.
void TestUiKit::captionsBreakIntoLinesThatFit()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(int, lines);
    // One font serves both for breaking and for measuring; widths taken in another would not tell
    // whether the lines fit.
    const QFont font = AppTextStyles::body(14).font;
    const QString broken = brokenIntoLines(caption, font, width);
    const QStringList shown = broken.split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), lines);
    // Line breaks become blanks and runs of blanks shrink to one on both sides, so the two are
    // equal only if the same words come in the same order.
    QCOMPARE(shown.join(QLatin1Char(' ')).simplified(), QString(caption).replace(QLatin1Char('\n'), u' ').simplified());
    // The width is checked only where the function itself put in the breaks. The single long word
    // may stick out, and a caption with its own line break keeps its lines as they came.
    if (lines > 1 && !caption.contains(QLatin1Char('\n'))) {
        for (const QString &line : shown)
            QVERIFY2(QFontMetrics(font).horizontalAdvance(line) <= width, qPrintable(line));
    }
}

// One sample for each script other than Latin. The Devanagari row holds two words, Hindi and
// Marathi, as both languages are written in it.
void TestUiKit::everyLanguagesScriptHasGlyphs_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("Arabic") << QStringLiteral("عربي");
    QTest::newRow("Bangla") << QStringLiteral("বাংলা");
    QTest::newRow("Devanagari") << QStringLiteral("हिंदी मराठी");
    QTest::newRow("Gujarati") << QStringLiteral("ગુજરાતી");
    QTest::newRow("Kannada") << QStringLiteral("ಕನ್ನಡ");
    QTest::newRow("Malayalam") << QStringLiteral("മലയാളം");
    QTest::newRow("Tamil") << QStringLiteral("தமிழ்");
    QTest::newRow("Telugu") << QStringLiteral("తెలుగు");
    QTest::newRow("Thai") << QStringLiteral("ภาษาไทย");
    QTest::newRow("Chinese") << QStringLiteral("中文");
    QTest::newRow("Japanese") << QStringLiteral("日本語のメニュー");
    QTest::newRow("Hangul") << QStringLiteral("한국어");
    QTest::newRow("Greek") << QStringLiteral("Ελληνικά");
    QTest::newRow("Cyrillic") << QStringLiteral("Русский");
}

// The program's typefaces have Latin letters only: the other scripts of its
// languages come from the fallback fonts, never as empty boxes.
void TestUiKit::everyLanguagesScriptHasGlyphs()
{
    QFETCH(QString, word);
    QTextLayout layout(word, AppTextStyles::body(14).font);
    // A text layout has no glyph runs until at least one line has been created between beginLayout
    // and endLayout.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList missing;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            // Glyph 0 is the font's sign for a character it does not have, usually drawn as an
            // empty box. The family name is collected so that a failure says which font was used.
            if (glyph == 0)
                missing.append(run.rawFont().familyName());
        }
    }
    // A layout without any runs would have no missing glyphs either, so the runs themselves are
    // checked too.
    QVERIFY2(!layout.glyphRuns().isEmpty() && missing.isEmpty(),
             qPrintable(QStringLiteral("no glyph in: ") + missing.join(QStringLiteral(", "))));
}

// The first toast comes at 0 ms and the second at 1000 ms, and each lives 3000 ms. The clock
// therefore stops one millisecond before and right at 3000 and 4000, and each toast has to go at
// its own time.
void TestUiKit::toastsStackNewestOnTopAndEachClosesOnTime()
{
    CustomToast::showFailedCustomToast(QStringLiteral("first"));
    m_now = 1000ms;
    CustomToast::showCustomToast(QStringLiteral("second"));

    QCOMPARE(shownMessages(), (QList<QString>{QStringLiteral("second"), QStringLiteral("first")}));
    QCOMPARE(CustomToast::shown().at(1).kind, CustomToast::Kind::Failure);
    const QList<QLabel *> labels = m_window->findChildren<QLabel *>(QStringLiteral("toastMessage"));
    QCOMPARE(labels.size(), 2);
    // findChildren promises nothing about the order on the screen, so the labels are told apart by
    // their text.
    QLabel *second = labels.at(0)->text() == QStringLiteral("second") ? labels.at(0) : labels.at(1);
    QLabel *first = second == labels.at(0) ? labels.at(1) : labels.at(0);
    // Both places are mapped to the window, because positions within different parents cannot be
    // compared.
    QVERIFY(second->mapTo(m_window.get(), QPoint()).y() < first->mapTo(m_window.get(), QPoint()).y());
    // At the top right of the window.
    QWidget *overlay = m_window->findChild<QWidget *>(QStringLiteral("toastOverlay"));
    QVERIFY(overlay);
    // QRect::right() is left + width - 1, hence the extra 1.
    QCOMPARE(overlay->geometry().right(), m_window->width() - theme::kToastMargin - 1);

    m_now = 2999ms;
    // Called directly, so the result does not depend on when the periodic check next fires.
    CustomToast::closeExpired();
    QCOMPARE(shownMessages().size(), 2);
    m_now = 3000ms;
    CustomToast::closeExpired();
    QCOMPARE(shownMessages(), QList<QString>{QStringLiteral("second")});
    m_now = 3999ms;
    CustomToast::closeExpired();
    QCOMPARE(shownMessages(), QList<QString>{QStringLiteral("second")});
    m_now = 4000ms;
    CustomToast::closeExpired();
    QVERIFY(shownMessages().isEmpty());
}

void TestUiKit::toastCloseButtonAndPeriodicCheck()
{
    CustomToast::showToast(QStringLiteral("long information"));
    CustomToast::showDetailedFailedCustomToast(QStringLiteral("long failure"));
    QWidget *newest = nullptr;
    // The close button is looked up next to the label with the newest message; a search from the
    // window could return the other toast's button.
    for (QLabel *label : m_window->findChildren<QLabel *>(QStringLiteral("toastMessage"))) {
        if (label->text() == QStringLiteral("long failure"))
            newest = label->parentWidget()->findChild<QWidget *>(QStringLiteral("toastClose"));
    }
    QVERIFY(newest);
    QTest::mouseClick(newest, Qt::LeftButton);
    QCOMPARE(shownMessages(), QList<QString>{QStringLiteral("long information")});

    // The periodic check closes the rest once the clock says so.
    CustomToast::setCheckInterval(1ms);
    CustomToast::showCustomToast(QStringLiteral("later"));
    // The clock stood at 0 while all the toasts were shown, so this one jump outlasts the short
    // and the long ones together.
    m_now = 10s;
    // The check runs on a timer, and QTRY_VERIFY turns the event loop between its tries so that it
    // can fire. The 5000 ms are a limit, not a wait.
    QTRY_VERIFY_WITH_TIMEOUT(shownMessages().isEmpty(), 5000);
}

void TestUiKit::doubleClickRunsTheActionOnce()
{
    // Declared before the button and therefore destroyed after it: the action captures both the
    // gate and the counter by reference.
    Gate gate;
    int runs = 0;
    FXButtonOptions options{AppTextStyles::body(16, QColor(Qt::white)), QMargins(16, 12, 16, 12),
                            theme::color(theme::kBrandTeal), 6};
    FxButton button(
        QStringLiteral("Get Data"),
        [&]() -> QCoro::Task<> {
            ++runs;
            co_await qCoro(&gate, &Gate::opened);
        },
        options, m_window.get());
    button.show();

    // The first press of the double click starts the action, which then hangs at the gate. The
    // second press and the further click find the button busy, so the counter stays at 1.
    QTest::mouseDClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(button.isBusy());
    QVERIFY(button.text().isEmpty());

    emit gate.opened();
    QTRY_VERIFY_WITH_TIMEOUT(!button.isBusy(), 5000);
    QCOMPARE(button.text(), QStringLiteral("Get Data"));
    // The guard has to open again once the action is done: the same button takes a new press.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(runs, 2);
    // The second run is finished as well before the function ends; otherwise it would still be
    // waiting on a gate that is about to be destroyed.
    emit gate.opened();
    QTRY_VERIFY_WITH_TIMEOUT(!button.isBusy(), 5000);
}

void TestUiKit::failingActionReturnsToItsLabelAndRethrows()
{
    Gate gate;
    FXButtonOptions options{AppTextStyles::body(16), QMargins(16, 12, 16, 12), theme::color(theme::kBrandTeal), 6};
    FxButton button(
        QStringLiteral("Get Data"),
        [&]() -> QCoro::Task<> {
            co_await qCoro(&gate, &Gate::opened);
            throw std::runtime_error("report failed");
        },
        options, m_window.get());

    // QCoro::waitFor never returns for a task that throws: catch inside a coroutine.
    auto pressAndCatch = [&]() -> QCoro::Task<QString> {
        try {
            // The task has a name of its own and is then moved into the co_await. An exception
            // from the action surfaces at that co_await, inside the try.
            auto pressing = button.press();
            co_await std::move(pressing);
        } catch (const std::runtime_error &error) {
            co_return QString::fromLatin1(error.what());
        }
        // Reached only if the press ends without throwing. The empty text then fails the
        // comparison with "report failed".
        co_return QString();
    };
    // A QCoro task starts running when it is called, so the press has already reached the gate
    // here and the button is busy before any event loop has turned.
    QCoro::Task<QString> pressing = pressAndCatch();
    QVERIFY(button.isBusy());
    // Fires once waitFor turns the event loop, by which time the action is waiting for the signal.
    QTimer::singleShot(0, &gate, &Gate::opened);
    const QString caught = QCoro::waitFor(std::move(pressing));
    QCOMPARE(caught, QStringLiteral("report failed"));
    QVERIFY(!button.isBusy());
    QCOMPARE(button.text(), QStringLiteral("Get Data"));
}

// The window is the first page, the last page and two pages either side of the current one. On
// page 5 that is 3 to 7 with a gap on both sides; on page 4 it is 2 to 6, which joins page 1
// without a gap.
void TestUiKit::pagerWindow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("pages");   // 0: "..."
    QTest::newRow("1 of 10") << 1 << 10 << QList<int>{1, 2, 3, 0, 10};
    QTest::newRow("5 of 10") << 5 << 10 << QList<int>{1, 0, 3, 4, 5, 6, 7, 0, 10};
    QTest::newRow("4 of 10") << 4 << 10 << QList<int>{1, 2, 3, 4, 5, 6, 0, 10};
    QTest::newRow("10 of 10") << 10 << 10 << QList<int>{1, 0, 8, 9, 10};
    QTest::newRow("1 of 2") << 1 << 2 << QList<int>{1, 2};
    QTest::newRow("3 of 3") << 3 << 3 << QList<int>{1, 2, 3};
    QTest::newRow("1 of 1") << 1 << 1 << QList<int>{1};
}

void TestUiKit::pagerWindow()
{
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(QList<int>, pages);
    // The number of entries is made to fill the pages exactly: 10 pages of 50 are 500 entries.
    const PaginationLayout layout = PaginationLayout::of(current, total, total * 50, 50);
    QCOMPARE(layout.pages, pages);
    QCOMPARE(layout.previousEnabled, current >= 2);
    QCOMPARE(layout.nextEnabled, current < total);
}

void TestUiKit::pagerAsksForOtherPagesOnly()
{
    // A page starts at (page - 1) * size + 1 and ends at page * size or at the total, whichever is
    // less: page 3 runs from 2 * 50 + 1 = 101 to 120, not 150.
    QCOMPARE(PaginationLayout::of(1, 3, 120, 50).infoText(120), QStringLiteral("Showing 1 to 50 of 120 entries"));
    QCOMPARE(PaginationLayout::of(3, 3, 120, 50).infoText(120), QStringLiteral("Showing 101 to 120 of 120 entries"));

    QList<int> asked;
    CustomPagination pager(
        1, 2, 60, 50, [&](int page) { asked.append(page); }, m_window.get());
    pager.show();
    // Gives the first button whose caption contains the text. "1" would match a 10 as well, but
    // this pager has the pages 1 and 2 only.
    auto buttonWithText = [&](const QString &text) -> QPushButton * {
        for (QPushButton *button : pager.buttons()) {
            if (button->text().contains(text))
                return button;
        }
        return nullptr;
    };
    QVERIFY(buttonWithText(QStringLiteral("Previous")));
    QTest::mouseClick(buttonWithText(QStringLiteral("Previous")), Qt::LeftButton);   // disabled
    QTest::mouseClick(buttonWithText(QStringLiteral("1")), Qt::LeftButton);          // the current page
    QVERIFY(asked.isEmpty());
    QTest::mouseClick(buttonWithText(QStringLiteral("Next")), Qt::LeftButton);
    QCOMPARE(asked, QList<int>{2});

    // The holder rebuilds the pager from inside the callback.
    CustomPagination *self = &pager;
    CustomPagination rebuilding(
        1, 3, 120, 50, [&](int page) { self->setPage(page, 3, 120); }, m_window.get());
    self = &rebuilding;
    rebuilding.show();
    for (QPushButton *button : rebuilding.buttons()) {
        if (button->text() == QStringLiteral("3")) {
            QTest::mouseClick(button, Qt::LeftButton);
            // The press has rebuilt the pager, so the loop must not go on to buttons that may be
            // gone.
            break;
        }
    }
    QCOMPARE(rebuilding.infoText(), QStringLiteral("Showing 101 to 120 of 120 entries"));
}

void TestUiKit::pagerWithoutEntriesTakesNoSpace()
{
    // No page can be asked for here, so an empty callback will do. The maximum height of 0 makes
    // the pager vanish from a layout without being hidden.
    CustomPagination pager(1, 1, 0, 50, {}, m_window.get());
    QCOMPARE(pager.maximumHeight(), 0);
    QVERIFY(pager.buttons().isEmpty());
    // A single page with entries still shows the pager, and its last entry is the total of 7, not
    // the page size of 50.
    CustomPagination one(1, 1, 7, 50, {}, m_window.get());
    QCOMPARE(one.buttons().size(), 3);   // Previous, 1, Next
    QCOMPARE(one.infoText(), QStringLiteral("Showing 1 to 7 of 7 entries"));
}

void TestUiKit::newOrderIconBlinksOnlyWhileTheAlertIsOn()
{
    int taps = 0;
    BlinkingNewOrderIcon icon([&] { ++taps; }, m_window.get());
    icon.show();
    QCOMPARE(icon.cardColor(), theme::color(theme::kWhite));
    QVERIFY(!icon.isBlinking());
    icon.setAlert(true);
    QVERIFY(icon.isBlinking());
    // rgb() leaves the alpha out, so only the red itself is compared while the icon blinks; with
    // the alert off the whole colour is compared.
    QCOMPARE(icon.cardColor().rgb(), theme::color(theme::kFailureRed).rgb());
    icon.setAlert(false);
    QCOMPARE(icon.cardColor(), theme::color(theme::kWhite));
    QTest::mouseClick(&icon, Qt::LeftButton);
    QCOMPARE(taps, 1);
}

void TestUiKit::searchFieldPassesEveryKeystroke()
{
    QStringList texts;
    CustomSearchField field(
        QStringLiteral("Search"), [&](const QString &text) { texts.append(text); }, m_window.get());
    QCOMPARE(field.height(), theme::kSearchFieldHeight);
    // Each key is sent by itself, and the callback gets the whole text so far, not just the new
    // letter. No event loop turns before the check, so the calls have to come at once.
    QTest::keyClicks(&field, QStringLiteral("ab"));
    QCOMPARE(texts, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
}

// In the third row busy is false: the button turns busy, comes back and is then disabled for good.
// That is the case in which the grey fill is right, as opposed to being disabled only for the time
// of the work.
void TestUiKit::busyButtonKeepsItsFill_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("primary, busy") << "primary" << true << theme::kBrandTeal;
    QTest::newRow("danger, busy") << "danger" << true << theme::kFailureRed;
    QTest::newRow("primary, busy, then done and disabled") << "primary" << false << theme::kGrey100;
}

// A button that turns busy while shown keeps its fill, though it is disabled
// meanwhile: the state is re-read by the shared style at once.
void TestUiKit::busyButtonKeepsItsFill()
{
    QFETCH(QString, variant);
    QFETCH(bool, busy);
    QFETCH(QRgb, fill);
    // The style sheet belongs to the whole application, so the old one is kept and put back after
    // the button's block has ended.
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(AppStyle::styleSheet());
    {
        BusyButton button(QStringLiteral("Pay"), variant);
        button.resize(160, 44);
        button.show();
        // The button has to be on the screen before it turns busy, as it is the change on a shown
        // button that is tested.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.setBusy(true);
        if (!busy) {
            button.setBusy(false);
            button.setEnabled(false);
        }
        const QImage picture = button.grab().toImage();
        // A point 8 pixels in from the left at half height lies on the fill, clear of the centred
        // spinner. name() compares red, green and blue without the alpha.
        QCOMPARE(QColor(picture.pixel(8, picture.height() / 2)).name(), theme::color(fill).name());
        // The spinner turns while busy, centred, and goes with the busy state.
        const auto *spinner = button.findChild<ProgressSpinner *>();
        QVERIFY(spinner);
        QCOMPARE(spinner->isVisible(), busy);
        QCOMPARE(spinner->geometry().center(), button.rect().center());
    }
    qApp->setStyleSheet(sheet);
}

QTEST_MAIN(TestUiKit)
#include "tst_ui_kit.moc"
