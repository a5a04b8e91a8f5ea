// The serial weighing scale: lines read as weights, the line assembly of
// the byte stream, the port list, and the controller on a real serial line
// (a pseudo-terminal pair) with its clock and timers in the test's hands:
// the throttle, dispose, a lost line, the settings screen and a weighed
// item taking its weight from a reading sent down the line.
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/guarded_test_main.h"
#include "support/manual_timers.h"
#include "support/ui_lookups.h"
#include "weight_scale/controller/weight_scale_controller.h"
#include "weight_scale/service/scale_line_buffer.h"
#include "weight_scale/service/scale_readings.h"
#include "weight_scale/service/weight_machine_service.h"
#include "weight_scale/view/custom_dropdown.h"
#include "weight_scale/view/primary_button.h"
#include "weight_scale/view/scale_connect_screen.h"
#include "weight_scale/view/scale_test_screen.h"
#include "weight_scale/view/weight_scale_setting.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <pty.h>
#include <unistd.h>

#include <stdexcept>

using namespace weightscale;
using State = WeightScaleController::ViewState;
using ms = std::chrono::milliseconds;

namespace {

// Both ends of a pseudo-terminal: the program opens the slave by its path
// as a serial port; the test plays the scale on the master.
class Pty {
public:
    // Both descriptors stay in this object, and the slave is held open beside the program's own
    // opening of it, so the terminal keeps an open slave while the program closes its port.
    Pty()
    {
        char name[256] = {};
        // When openpty fails the path stays empty, which is how a test can tell that there is no
        // line to use.
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_path = QString::fromLocal8Bit(name);
    }
    // The master may already be gone when a test has unplugged the scale; closeMaster() then does
    // nothing here.
    ~Pty()
    {
        closeMaster();
        if (m_slave >= 0)
            ::close(m_slave);
    }
    // A copy would own the same two descriptors, and the second destructor would close numbers
    // that may by then belong to something else.
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    const QString &path() const { return m_path; }
    // True means that the kernel took every byte, a short write counting as a failure. It does not
    // mean the program has read them, so callers poll with QTRY_ checks afterwards.
    bool send(const QByteArray &bytes) const
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // The scale unplugged.
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        // Marks the end as closed, so that the destructor does not close the same number a second
        // time.
        m_master = -1;
    }

private:
    // -1 stands for "not open" in both descriptors; 0 is a valid descriptor, hence the >= 0 tests.
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// A controller whose clock and timers the test moves.
struct Rig {
    // Declared before the controller on purpose: the controller's initializer calls
    // timers.factory(), and members are destroyed in reverse order, so the clock and the list
    // outlive the controller whose callbacks read them.
    testsupport::ManualTimers timers;
    // Read afresh on each listing through the captured this, so a test can plug in a port by
    // assigning here and calling loadPorts() again.
    QList<ScalePortModel> listed;   // what the system reports
    // The service and the controller share one clock and one timer factory, so a single advance()
    // moves both the settle pause and the throttle of notifications.
    WeightScaleController controller{std::make_unique<WeightMachineService>(
                                         [this] { return listed; }, [this] { return timers.now(); }, timers.factory()),
                                     [this] { return timers.now(); }, timers.factory()};

    // Connects to the port; the settle pause passes on the test's clock.
    bool connectTo(const QString &path)
    {
        controller.selectPort({path, path});
        // The coroutine runs at once up to the settle pause, so its timer exists before the clock
        // is advanced; advancing first would leave the pause waiting for good.
        auto connecting = controller.connect();
        timers.advance(WeightMachineService::kSettle);
        // The rest of the opening needs the real event loop, so it is waited for there. A finished
        // task alone proves nothing, as a port that fails to open finishes too; the state tells
        // the two apart.
        return QTest::qWaitFor([&] { return connecting.isReady(); }) && controller.viewState() == State::success;
    }
};

// The real cart, remembering what reached it.
class RecordingCart : public CartProvider {
public:
    // Keeps the item as it was handed over, before the real cart works on it, so a test can check
    // the price that the tap worked out.
    void addToCart(const menu::MenuItemModel &item) override
    {
        added << item;
        CartProvider::addToCart(item);
    }
    QList<menu::MenuItemModel> added;
};

}   // namespace

// Two kinds of time meet in these tests. Bytes cross the pseudo-terminal in real time, so their
// effect is polled with QTRY_ checks, while the settle pause, the line time-out and the throttle
// move only when a test advances its manual clock. The table tests at the start need no serial
// line and feed the parsing classes directly.
class TestWeightScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The preferences must be ready before a reading arrives, since the scale's range comes
        // from them.
        QCoro::waitFor(AppPref::init());
        CustomToast::setHost(&m_window);
    }
    // Qt Test calls this before each test function and each data row. Toasts left by an earlier
    // test would otherwise show up in the exact list comparisons of toastTexts().
    void init() { CustomToast::closeAll(); }

    // A line holds exactly one weight, or it is no reading at all (-1).
    void fromRaw_data()
    {
        QTest::addColumn<QString>("line");
        // -1 can stand for "no reading" because a negative line never gives a negative weight:
        // "-0.340" reads as 0.
        QTest::addColumn<double>("weight");
        QTest::newRow("stability flags and unit") << "ST,GS,+001.250kg" << 1.25;
        QTest::newRow("blanks around") << "  12.5 kg  " << 12.5;
        QTest::newRow("no leading digit") << ".5" << 0.5;
        QTest::newRow("two points: no number") << "1.2.3" << -1.0;
        QTest::newRow("decimal comma") << "W: 12,5" << 12.5;
        QTest::newRow("decimal comma, no text") << "0,750 kg" << 0.75;
        // Neither number may win: taking the first would give 1.5 and the last 2.0, so the whole
        // line is refused.
        QTest::newRow("two numbers") << "1,5 / 2.0" << -1.0;
        // A comma counts as the decimal sign only when no point is in the line; "W.12,5" has both,
        // so it is not read as 12.5.
        QTest::newRow("a comma beside a point") << "W.12,5" << -1.0;
        QTest::newRow("two lines run together") << "ST,GS,+001.2ST,GS,+001.250kg" << -1.0;
        // Below zero is still a reading, of weight 0, unlike the refused lines around it. A scale
        // that swings under zero thus replaces the last weight instead of leaving it standing.
        QTest::newRow("negative") << "-0.340" << 0.0;
        QTest::newRow("unit only") << "kg" << -1.0;
        QTest::newRow("an exponent") << "1e5" << -1.0;
        QTest::newRow("an exponent among flags") << "ST,GS,1e3kg" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        // U+FFFD is what decoding puts in place of a malformed byte; it is skipped like other text
        // and the number after it still counts.
        QTest::newRow("malformed byte before") << QString(QChar(0xFFFD)) + "2.5" << 2.5;
    }
    void fromRaw()
    {
        QFETCH(QString, line);
        QFETCH(double, weight);
        const std::optional<ScaleReadingModel> reading = ScaleReadingModel::fromRaw(line);
        QCOMPARE(reading ? reading->weight : -1.0, weight);
    }

    // Lines in turn, and what each reads ("-" when refused): only lines in
    // the layout the scale wrote two lines in a row are read.
    void layoutOfTheScale_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("the first line waits for a second in its layout")
            << QStringList{"0.500", "0.500", "0.750"} << QStringList{"-", "0.5", "0.75"};
        // "10.500" could be a stray "1" joined to "0.500", and as a number it looks fine. Its
        // extra digit makes it another layout, so it is refused, and the next "0.500" is read at
        // once because the old layout still holds.
        QTest::newRow("a cut-off start run into the next line")
            << QStringList{"0.500", "0.500", "10.500", "0.500"} << QStringList{"-", "0.5", "-", "0.5"};
        // ST against US and plus against minus do not change the layout, so the second and third
        // lines are read without a new wait; -000.100 then reads as 0.
        QTest::newRow("flags and signs share a layout")
            << QStringList{"ST,GS,+001.250kg", "US,GS,+001.300kg", "ST,GS,-000.100kg"} << QStringList{"-", "1.3", "0"};
        // Going from 9.995 to 10.000 adds a digit. The first line of the new form is refused, the
        // second confirms it, so a real change of width costs one reading.
        QTest::newRow("a new layout, two lines in a row")
            << QStringList{"9.995", "9.995", "10.000", "10.005"} << QStringList{"-", "9.995", "-", "10.005"};
        // The first "12.0" is a candidate for a new layout, but the exponent line clears it, so
        // the next "12.0" starts again and only the one after it is read. The final "1.0" is
        // refused because the layout is now that of "12.0".
        QTest::newRow("a line that is no reading breaks the run")
            << QStringList{"1.0", "1.0", "12.0", "ST,GS,1e3kg", "12.0", "12.0", "1.0"}
            << QStringList{"-", "1", "-", "-", "-", "12", "-"};
    }
    void layoutOfTheScale()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, read);
        // One object for the whole row, as the answer for a line depends on the lines before it.
        // Each line must be passed exactly once and in order.
        ScaleLayout layout;
        QStringList got;
        for (const QString &line : std::as_const(lines))
            got << (layout.accepts(line) ? QString::number(ScaleReadingModel::fromRaw(line)->weight)
                                         : QStringLiteral("-"));
        QCOMPARE(got, read);
    }

    // Readings above the scale's range are no weight; a range that is no
    // range gives the default of 100 kg.
    void fromRawWithinRange_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("maxWeight");
        QTest::addColumn<double>("weight");
        // Above the range the line is still a reading, with weight 0. It therefore clears the last
        // weight, where a refused line would leave it.
        QTest::newRow("a garbled line") << "+99999999kg" << 100.0 << 0.0;
        QTest::newRow("just above the default") << "100.001" << 100.0 << 0.0;
        // The upper bound is inclusive: 100.000 passes and 100.001 does not.
        QTest::newRow("the full range") << "100.000 kg" << 100.0 << 100.0;
        QTest::newRow("above a smaller range") << "ST,GS,+031.000kg" << 30.0 << 0.0;
        QTest::newRow("within a smaller range") << "ST,GS,+029.995kg" << 30.0 << 29.995;
        QTest::newRow("within a larger range") << "150.5" << 300.0 << 150.5;
        // A range of 0 falls back to 100 kg, so 150.5 lies above it and gives 0, although a range
        // of 300 lets the same line through.
        QTest::newRow("no range: the default") << "150.5" << 0.0 << 0.0;
        QTest::newRow("a range that is not a number") << "99" << qQNaN() << 99.0;
    }
    void fromRawWithinRange()
    {
        QFETCH(QString, line);
        QFETCH(double, maxWeight);
        QFETCH(double, weight);
        // The fallback of -1 keeps "no reading" apart from a weight of 0, which is the expected
        // answer in several rows.
        QCOMPARE(ScaleReadingModel::fromRaw(line, maxWeight).value_or(ScaleReadingModel{-1}).weight, weight);
    }

    void display_data()
    {
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("text");
        QTest::newRow("three decimals") << 1.25 << "1.250 KG";
        QTest::newRow("none") << 0.0 << "0.000 KG";
        QTest::newRow("rounded") << 0.12345 << "0.123 KG";
    }
    void display()
    {
        QFETCH(double, weight);
        QFETCH(QString, text);
        QCOMPARE(ScaleReadingModel{weight}.display(), text);
    }

    // Chunks as they arrive (bytes, then the arrival in ms), what is
    // published, and what waits for the next chunk.
    void lineAssembly_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        // Arrival times count from the start of the row, not from the chunk before, and pair with
        // the chunks by index, so both lists need the same length.
        QTest::addColumn<QList<int>>("at");
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QString>("pending");
        QTest::newRow("a line completed by a later break")
            << QByteArrayList{"12.5", "\r\n"} << QList<int>{0, 20} << QStringList{"12.5"} << "";
        // At 100 ms the spacing since 0.5 has passed, so 1.0 goes out at once; 2.0 is overtaken
        // within the chunk and 3.0 goes out as the newest.
        QTest::newRow("three lines after the spacing: first and last")
            << QByteArrayList{"0.5\r\n", "1.0\r\n2.0\r\n3.0\r\n"} << QList<int>{0, 100}
            << QStringList{"0.5", "1.0", "3.0"} << "";
        // Only 30 ms after 0.5 the first line of the chunk is too soon and is skipped, yet the
        // newest line is published in spite of the spacing, so the final weight is not lost.
        QTest::newRow("three lines too soon: the last") << QByteArrayList{"0.5\r\n", "1.0\r\n2.0\r\n3.0\r\n"}
                                                        << QList<int>{0, 30} << QStringList{"0.5", "3.0"} << "";
        QTest::newRow("an unfinished line waits")
            << QByteArrayList{"4.0\r\n5.", "0\r\n"} << QList<int>{0, 30} << QStringList{"4.0", "5.0"} << "";
        // 50 ms is already too late: "12" is thrown away and "0.500" stands alone. One millisecond
        // less, in the next row, joins them to "120.500", a false weight that the layout check has
        // to catch further on.
        QTest::newRow("a line cut off is dropped at the time-out")
            << QByteArrayList{"12", "0.500\r\n"} << QList<int>{0, 50} << QStringList{"0.500"} << "";
        QTest::newRow("a line finished just within the time-out")
            << QByteArrayList{"12", "0.500\r\n"} << QList<int>{0, 49} << QStringList{"120.500"} << "";
        // The gaps are 40 ms and 40 ms, each inside the time-out, although 80 ms pass in all.
        QTest::newRow("the time-out counts from the newest chunk")
            << QByteArrayList{"1", "2.", "5\r\n"} << QList<int>{0, 40, 80} << QStringList{"12.5"} << "";
        QTest::newRow("a cut-off tail waits, then goes")
            << QByteArrayList{"1.0\r\n12", "3.0\r\n"} << QList<int>{0, 200} << QStringList{"1.0", "3.0"} << "";
        // The byte 0x02 starts a line, so the pending "12" goes even 10 ms later, well inside the
        // time-out. The literals are split because a hex escape swallows the hex digits that
        // follow it: "\x0212" would be a single escape.
        QTest::newRow("a line start drops what was cut off") << QByteArrayList{"\x02"
                                                                               "12",
                                                                               "\x02"
                                                                               "0.500\r\n"}
                                                             << QList<int>{0, 10} << QStringList{"0.500"} << "";
        // The "12" is cut off by the next line start and vanishes, while "3." has no end yet and
        // stays pending without its start byte.
        QTest::newRow("line starts within one chunk") << QByteArrayList{"\x02"
                                                                        "1.0\r\n\x02"
                                                                        "12\x02"
                                                                        "2.0\r\n\x02"
                                                                        "3."}
                                                      << QList<int>{0} << QStringList{"1.0", "2.0"} << "3.";
        QTest::newRow("still unfinished") << QByteArrayList{"4.0\r\n5."} << QList<int>{0} << QStringList{"4.0"} << "5.";
        // A lone \r ends a line too, so the last chunk holds two lines. At 70 ms the spacing since
        // 1.0 has passed, and both are published.
        QTest::newRow("blank lines publish nothing and do not count")
            << QByteArrayList{"1.0\n", "  \r\n\r\n", "2.0\r3.0\r"} << QList<int>{0, 10, 70}
            << QStringList{"1.0", "2.0", "3.0"} << "";
        QTest::newRow("an over-long line is dropped")
            << QByteArrayList{QByteArray(2049, '7'), "9.0\r\n"} << QList<int>{0, 100} << QStringList{"9.0"} << "";
        // The chunk opens with the complete line "1.0", and even that is not published: the size
        // is judged before the lines are taken out.
        QTest::newRow("a chunk past the bound is dropped whole")
            << QByteArrayList{"1.0\r\n" + QByteArray(2050, ' ') + "\r\n", "8.0\r\n"} << QList<int>{0, 100}
            << QStringList{"8.0"} << "";
        // Neither chunk is too long alone, but 2000 waiting bytes and 62 new ones make 2062, past
        // the bound, so the finished line is dropped as well.
        QTest::newRow("pending text counts towards the bound")
            << QByteArrayList{QByteArray(2000, '1'), QByteArray(60, '2') + "\r\n", "6.0\r\n"} << QList<int>{0, 10, 100}
            << QStringList{"6.0"} << "";
    }
    void lineAssembly()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QList<int>, at);
        QFETCH(QStringList, published);
        QFETCH(QString, pending);
        // A new buffer for each row, as pending text and the time of the last published line carry
        // over from one feed() to the next.
        ScaleLineBuffer buffer;
        QStringList out;
        for (qsizetype i = 0; i < chunks.size(); ++i)
            out += buffer.feed(chunks[i], ms(at[i]));
        QCOMPARE(out, published);
        QCOMPARE(buffer.pending(), pending);
    }

    void portChoice_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        // The match with COM5 ignores case, but the name is kept as the system wrote it, "com5".
        QTest::newRow("COM5 in any case") << QStringList{"COM3", "com5"} << "" << QStringList{"COM3", "com5"} << "com5";
        QTest::newRow("else the first") << QStringList{"COM3", "COM7"} << "" << QStringList{"COM3", "COM7"} << "COM3";
        QTest::newRow("the earlier choice stays")
            << QStringList{"COM3", "COM5", "COM7"} << "COM7" << QStringList{"COM3", "COM5", "COM7"} << "COM7";
        // With COM9 gone the usual rule applies again, so COM5 is taken and not the first port,
        // COM3.
        QTest::newRow("a vanished choice gives way")
            << QStringList{"COM3", "COM5"} << "COM9" << QStringList{"COM3", "COM5"} << "COM5";
        QTest::newRow("a name twice appears once")
            << QStringList{"COM3", "COM4", "COM3"} << "" << QStringList{"COM3", "COM4"} << "COM3";
        QTest::newRow("no ports") << QStringList{} << "COM3" << QStringList{} << "";
    }
    void portChoice()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, before);
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        int round = 0;
        // The callback captures round by reference and puts it in the label, so the label shows
        // which listing the ports came from.
        WeightScaleController controller(std::make_unique<WeightMachineService>([&] {
            QList<ScalePortModel> ports;
            for (const QString &name : names)
                ports.append(ScalePortModel::fromSystem(name, QStringLiteral("USB scale %1").arg(round)));
            return ports;
        }));
        // The earlier choice carries its bare name as label; after loading, the chosen port must
        // have the listed label instead, even when the name stayed the same.
        if (!before.isEmpty())
            controller.selectPort({before, before});
        round = 1;
        QCoro::waitFor(controller.loadPorts());
        QStringList got;
        for (const ScalePortModel &port : controller.ports())
            got.append(port.portName);
        QCOMPARE(got, listed);
        QCOMPARE(controller.selectedPort() ? controller.selectedPort()->portName : QString(), chosen);
        if (!chosen.isEmpty())   // the label is the newer one
            QCOMPARE(controller.selectedPort()->label, QStringLiteral("USB scale 1 (%1)").arg(chosen));
    }

    void portLabels()
    {
        QCOMPARE(ScalePortModel::fromSystem("COM5", "Prolific USB").label, QStringLiteral("Prolific USB (COM5)"));
        QCOMPARE(ScalePortModel::fromSystem("COM5", "").label, QStringLiteral("COM5"));
        // A description equal to the name is not repeated as "COM5 (COM5)".
        QCOMPARE(ScalePortModel::fromSystem("COM5", "COM5").label, QStringLiteral("COM5"));
        // Only the port name decides equality, so a choice survives a change of label. The extra
        // parentheses keep the macro from splitting its argument at the commas.
        QVERIFY((ScalePortModel{"COM5", "a"} == ScalePortModel{"COM5", "b"}));
    }

    void listingFailureGivesNoPorts()
    {
        WeightScaleController controller(std::make_unique<WeightMachineService>(
            []() -> QList<ScalePortModel> { throw std::runtime_error("no serial support"); }));
        // A choice is made first, so that the check at the end shows the failed listing clearing
        // it. The exception must stop inside loadPorts().
        controller.selectPort({"COM5", "COM5"});
        QCoro::waitFor(controller.loadPorts());
        QVERIFY(controller.ports().isEmpty());
        QVERIFY(!controller.selectedPort());
    }

    void connectWithoutAPortAsksForOne()
    {
        Rig rig;
        // This can be awaited without moving the clock, because with no port chosen the call ends
        // before any settle pause.
        QCoro::waitFor(rig.controller.connect());
        QCOMPARE(rig.controller.viewState(), State::idle);
        QCOMPARE(testsupport::toastTexts(), QStringList{l10n::tr("weight_scale_please_select_port_first")});
    }

    void aPortThatDoesNotOpenIsAnError()
    {
        Rig rig;
        QVERIFY(!rig.connectTo(QStringLiteral("/dev/no-such-scale")));
        QCOMPARE(rig.controller.viewState(), State::error);
        QCOMPARE(rig.controller.errorMessage(), l10n::tr("weight_scale_failed_to_connect"));
        QVERIFY(testsupport::toastTexts().contains(l10n::tr("weight_scale_failed_to_connect")));
    }

    // Readings over the line; a second connect while one opens does nothing;
    // the scale unplugged gives the error, weight 0 and the toast, and the
    // scale can be connected again.
    void readingsOverASerialLine()
    {
        Pty scale;
        QVERIFY(!scale.path().isEmpty());
        Rig rig;
        rig.controller.selectPort({scale.path(), scale.path()});
        // Kept in a variable and not awaited, since it cannot finish until the clock is advanced
        // below; meanwhile the second call meets a connection that is still opening.
        auto first = rig.controller.connect();
        QCOMPARE(rig.controller.viewState(), State::loading);
        QCoro::waitFor(rig.controller.connect());   // ignored while opening
        QCOMPARE(rig.timers.activeCount(), 1);      // one settle pause: one opening
        rig.timers.advance(WeightMachineService::kSettle);
        QTRY_VERIFY(first.isReady());
        QCOMPARE(rig.controller.viewState(), State::success);
        QVERIFY(testsupport::toastTexts().contains(l10n::tr("weight_scale_weight_machine_connected_on") + ' '
                                                   + scale.path()));
        QVERIFY(!rig.controller.weightForOrdering());   // no weight yet

        // A scale repeats its line: the second in a layout is read.
        QVERIFY(scale.send("ST,GS,+001.250kg\r\nST,GS,+001.250kg\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 1.25);
        QCOMPARE(rig.controller.weightForOrdering(), std::optional<double>(1.25));
        // The second line and its break are sent apart. The test's clock stands still, so the
        // pending text cannot time out however long the bytes take.
        QVERIFY(scale.send("W: 0,5\r\nW: 0,5"));
        QVERIFY(scale.send("\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 0.5);
        // Above the range in the preferences: no weight to order with.
        QVERIFY(scale.send("+99999999kg\r\n+99999999kg\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 0.0);
        QVERIFY(!rig.controller.weightForOrdering());
        // The new range takes effect on the open connection: 150.5 was out of range a moment ago
        // and is now read without connecting again.
        QVERIFY(QCoro::waitFor(AppPref::setWeightScaleMaxKg(300)));
        QVERIFY(scale.send("150.5\r\n150.5\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 150.5);
        // The preferences are shared by the whole run, so the default is put back for the tests
        // that follow.
        QVERIFY(QCoro::waitFor(AppPref::setWeightScaleMaxKg(ScaleReadingModel::kDefaultMaxWeight)));

        // Clears the toast of the connection, so that the comparison below sees only the one for
        // the lost line.
        CustomToast::closeAll();
        scale.closeMaster();
        QTRY_COMPARE(rig.controller.viewState(), State::error);
        QCOMPARE(rig.controller.latestReading().weight, 0.0);
        QVERIFY(!rig.controller.weightForOrdering());
        QCOMPARE(rig.controller.errorMessage(), QStringLiteral("Weight machine port closed"));
        QCOMPARE(testsupport::toastTexts(),
                 QStringList{l10n::tr("weight_scale_weight_machine_disconnected") + ": Weight machine port closed"});

        Pty again;
        QVERIFY(rig.connectTo(again.path()));
        QVERIFY(again.send("2.000\n2.000\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 2.0);
        QCoro::waitFor(rig.controller.disconnect());
        QCOMPARE(rig.controller.viewState(), State::idle);
        QCOMPARE(rig.controller.latestReading().weight, 0.0);
    }

    // Down the serial line, a line cut off and followed at once by the next
    // one was joined and read ("ST,GS,+001.2" and "ST,GS,+001.250kg" as
    // 1.2 kg, "1" and "0.500" as 10.5 kg), and a line with an exponent or
    // two numbers was read as its first number. Such lines now publish
    // nothing, so the last weight read stays until the next good line.
    void linesThatAreNoReadingPublishNothing_data()
    {
        QTest::addColumn<QByteArray>("layout");   // two lines that set the scale's layout
        QTest::addColumn<QByteArrayList>("sent");
        QTest::addColumn<QByteArray>("next");   // a good line after them
        // The clock stands still, so the two pieces join to "ST,GS,+001.2ST,GS,+001.250kg"; two
        // numbers in one line make it no reading.
        QTest::newRow("a cut-off line run into the next one")
            << QByteArray("ST,GS,+001.250kg\r\n") << QByteArrayList{"ST,GS,+001.2", "ST,GS,+001.250kg\r\n"}
            << QByteArray("ST,GS,+002.000kg\r\n");
        // The pieces join to "10.500", which is a single good number. Only the layout set by
        // "0.750" refuses it, and "0.250" then fits that layout and is read at once.
        QTest::newRow("the cut-off start of a weight")
            << QByteArray("0.750\r\n") << QByteArrayList{"1", "0.500\r\n"} << QByteArray("0.250\r\n");
        QTest::newRow("an exponent") << QByteArray("ST,GS,+001.250kg\r\n") << QByteArrayList{"ST,GS,1e3kg\r\n"}
                                     << QByteArray("ST,GS,+002.000kg\r\n");
        QTest::newRow("two numbers") << QByteArray("0.750\r\n") << QByteArrayList{"1,5 / 2.0\r\n"}
                                     << QByteArray("0.250\r\n");
    }
    void linesThatAreNoReadingPublishNothing()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QByteArrayList, sent);
        QFETCH(QByteArray, next);
        Pty scale;
        testsupport::ManualTimers timers;   // the clock stands still: no pause ends a line
        WeightMachineService service(
            {}, [&timers] { return timers.now(); }, timers.factory());
        auto connecting = service.connect(scale.path());
        timers.advance(WeightMachineService::kSettle);
        // A QPointer, as the service owns the connection's lifetime; it is null when the
        // connection fails.
        const QPointer<ScaleReadings> readings = QCoro::waitFor(std::move(connecting));
        QVERIFY(readings);
        QList<double> published;
        connect(readings, &ScaleReadings::reading, this,
                [&published](const ScaleReadingModel &reading) { published << reading.weight; });
        const double first = ScaleReadingModel::fromRaw(QString::fromLatin1(layout))->weight;
        const double last = ScaleReadingModel::fromRaw(QString::fromLatin1(next))->weight;

        // Sent twice because the first line only sets the layout, so exactly one reading is
        // expected from the pair.
        QVERIFY(scale.send(layout + layout));
        QTRY_COMPARE(published, QList<double>{first});
        for (const QByteArray &bytes : std::as_const(sent))
            QVERIFY(scale.send(bytes));
        QVERIFY(scale.send(next));
        // Bytes keep their order on the line, so once the last weight is here the bad lines have
        // been dealt with. Comparing the whole list then shows that they published nothing.
        QTRY_VERIFY(!published.isEmpty() && published.last() == last);
        QCOMPARE(published, (QList<double>{first, last}));
    }

    // Readings notify at most once per 80 ms (the newest one is always
    // there); after dispose nothing notifies, not even a delayed one.
    void readingsAreThrottled()
    {
        Pty scale;
        Rig rig;
        QVERIFY(rig.connectTo(scale.path()));
        // Attached after connecting, so that the notifications of the connection itself are not
        // counted.
        QSignalSpy notified(&rig.controller, &WeightScaleController::changed);
        QVERIFY(scale.send("1.0\r\n1.0\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 1.0);
        // The first reading notifies at once. The clock then stays where it is, so 2.0 and 3.0
        // fall inside the 80 ms and share one delayed notification.
        QCOMPARE(notified.size(), 1);
        QVERIFY(scale.send("2.0\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 2.0);
        QVERIFY(scale.send("3.0\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 3.0);
        QCOMPARE(notified.size(), 1);   // one delayed notification waits
        rig.timers.advance(ms(79));
        QCOMPARE(notified.size(), 1);
        rig.timers.advance(ms(1));
        QCOMPARE(notified.size(), 2);

        QVERIFY(scale.send("4.0\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 4.0);
        QCOMPARE(notified.size(), 2);   // delayed again
        rig.controller.dispose();
        rig.timers.advance(ms(200));
        QVERIFY(scale.send("5.0\r\n"));
        // That something does not happen cannot be polled for, so real time is given for the bytes
        // to arrive.
        QTest::qWait(50);
        QCOMPARE(notified.size(), 2);
        QCOMPARE(rig.controller.latestReading().weight, 4.0);   // no longer listening
    }

    // The settings screen on the controller: with no port the button
    // cannot connect; connected, the port is fixed, the button disconnects
    // and the box shows the live weight.
    void settingsScreen()
    {
        Pty scale;
        Rig rig;
        // Declared after the rig, so the screen is destroyed before the controller it refers to.
        WeightScaleSetting screen(rig.controller);
        screen.resize(1100, 700);
        screen.show();
        CustomDropdown *ports = screen.connectPanel()->portList();
        PrimaryButton *button = screen.connectPanel()->button();
        QLabel *live = screen.testPanel()->liveReading();
        QTest::qWait(0);   // the first frame loads the ports: none
        QVERIFY(!button->isEnabled());
        QCOMPARE(ports->currentIndex(), -1);
        QCOMPARE(ports->count(), 0);
        QCOMPARE(live->text(), QStringLiteral("0.000 KG"));

        rig.listed = {ScalePortModel::fromSystem(scale.path(), QStringLiteral("Test scale"))};
        QCoro::waitFor(rig.controller.loadPorts());
        QCOMPARE(ports->currentText(), QStringLiteral("Test scale (%1)").arg(scale.path()));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), l10n::tr("weight_scale_connect"));
        QTest::mouseClick(button, Qt::LeftButton);
        // The click starts the connection synchronously, and the settle pause holds it there until
        // the clock is moved, so the loading state can be checked without a race.
        QVERIFY(button->isLoading());
        QVERIFY(!button->isEnabled());
        rig.timers.advance(WeightMachineService::kSettle);
        QTRY_COMPARE(rig.controller.viewState(), State::success);
        QCOMPARE(button->text(), l10n::tr("weight_scale_disconnect"));
        QVERIFY(button->isEnabled() && !button->isLoading());
        QVERIFY(!ports->isEnabled());

        QVERIFY(scale.send("1.25\r\n1.25\r\n"));
        QTRY_COMPARE(live->text(), QStringLiteral("1.250 KG"));

        // Closed and opened again, the link is still there with its weight.
        {
            WeightScaleSetting again(rig.controller);
            QCOMPARE(again.testPanel()->liveReading()->text(), QStringLiteral("1.250 KG"));
            QCOMPARE(again.connectPanel()->button()->text(), l10n::tr("weight_scale_disconnect"));
        }
        // The second screen has been destroyed by now, and that must not end the connection, which
        // belongs to the controller.
        QCOMPARE(rig.controller.viewState(), State::success);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(rig.controller.viewState(), State::idle);
        QCOMPARE(live->text(), QStringLiteral("0.000 KG"));
        QVERIFY(ports->isEnabled());
    }

    // A weighed item tapped on the menu takes the scale's reading, sent
    // down the serial line; with no weight it asks for one.
    void weighedItemFromTheLine()
    {
        Pty scale;
        Rig rig;
        RecordingCart cart;
        int manualEntries = 0;
        nav::Registry hooks;
        // The weight is asked for at each tap and not stored, so the same hook gives nothing
        // before the connection, 1.25 later and nothing again at 0.
        hooks.provide<nav::Id::ScaleReadingKg>([&rig] { return rig.controller.weightForOrdering(); });
        hooks.provide<nav::Id::OpenWeightDialog>(
            [&](const menu::MenuItemModel &, std::function<void(double, double, double)>) { ++manualEntries; });
        const menu::MenuItemModel cheese = menu::MenuItemModel::fromJson(
            nlohmann::ordered_json::parse(R"({"ItemId":7,"ItemName":"Cheese","Unit":"kg","Price":8.0})"));
        // The rest depends on this: an item not counted as weighed would not ask for a weight at
        // all.
        QVERIFY(cheese.isItemContainWeight());

        QCOMPARE(menu::handleItemTap(cheese, cart, hooks), menu::ItemTapOutcome::openedWeight);   // no scale yet
        QVERIFY(rig.connectTo(scale.path()));
        QVERIFY(scale.send("ST,GS,+001.250kg\r\nST,GS,+001.250kg\r\n"));
        QTRY_COMPARE(rig.controller.latestReading().weight, 1.25);
        QCOMPARE(menu::handleItemTap(cheese, cart, hooks), menu::ItemTapOutcome::addedToCart);
        QCOMPARE(manualEntries, 1);
        QCOMPARE(cart.added.size(), 1);
        QCOMPARE(cart.cartItems().size(), 1);
        // 1.25 kg at 8.0 gives a price of 10.0, while basePrice keeps the 8.0 of one kilogram. A
        // missing price would show as -1.
        QCOMPARE(cart.added.first().price.value_or(-1), 10.0);
        QCOMPARE(cart.added.first().basePrice.value_or(-1), 8.0);

        // One line is enough here, as it has the layout already confirmed above. Its weight of 0
        // counts as no weight to order with, so the tap asks again and the cart stays as it was.
        QVERIFY(scale.send("ST,GS,+000.000kg\r\n"));   // the item taken off
        QTRY_COMPARE(rig.controller.latestReading().weight, 0.0);
        QCOMPARE(menu::handleItemTap(cheese, cart, hooks), menu::ItemTapOutcome::openedWeight);
        QCOMPARE(cart.added.size(), 1);
    }

private:
    // A member and not a local, because the toasts have it as their host through all the tests.
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestWeightScale)

#include "tst_weight_scale.moc"
