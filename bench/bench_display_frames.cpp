// The cost of one display message between the counter and its display
// process: a 50-line cart message encoded into its frame, written to a local
// socket, read on the other end and decoded; with and without a logo picture
// inside it, as the display settings may carry one.
#include "bench_timing.h"

#include "customer_display/display_frames.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

using namespace customer_display;

namespace {

// Varies the line by its index so that the 50 lines differ: index 4 gives quantity 2, total 23.90,
// seat 1 and no note, while index 5 gives quantity 3, total 35.85, seat 2 and a note. The modifier
// prices are not added to the total.
QVariantMap cartLine(int index)
{
    return QVariantMap{
        {QStringLiteral("id"), qint64(1000 + index)},
        {QStringLiteral("name"), QStringLiteral("Chicken tikka masala %1").arg(index)},
        {QStringLiteral("categoryName"), QStringLiteral("Mains")},
        {QStringLiteral("quantity"), qint64(1 + index % 3)},
        {QStringLiteral("price"), 11.95},
        {QStringLiteral("total"), 11.95 * (1 + index % 3)},
        {QStringLiteral("discount"), 0.0},
        {QStringLiteral("taxRate"), 20.0},
        {QStringLiteral("seat"), qint64(1 + index % 4)},
        {QStringLiteral("isVoid"), false},
        {QStringLiteral("note"), index % 5 == 0 ? QVariant(QStringLiteral("No onions, extra spicy")) : QVariant()},
        {QStringLiteral("modifiers"),
         QVariantList{
             QVariantMap{{QStringLiteral("name"), QStringLiteral("Garlic naan")}, {QStringLiteral("price"), 2.5}},
             QVariantMap{{QStringLiteral("name"), QStringLiteral("Pilau rice")}, {QStringLiteral("price"), 3.0}}}},
    };
}

// `logoBytes` counts the characters of base64 text, not the bytes of a decoded picture: 48 * 1024
// adds 49152 characters after the 22 of the prefix. With 0 the logo stays an invalid QVariant, but
// its key is still in the map. The money totals are fixed figures, not sums over the lines.
QVariantMap cartMessage(qsizetype logoBytes)
{
    QVariantList items;
    for (int i = 0; i < 50; ++i)
        items << cartLine(i);
    QVariant logo;
    if (logoBytes > 0)
        logo = QStringLiteral("data:image/png;base64,") + QString(logoBytes, QLatin1Char('A'));
    return QVariantMap{
        {QStringLiteral("screen"), QStringLiteral("cart")},
        {QStringLiteral("restaurantName"), QStringLiteral("The Demo Kitchen")},
        {QStringLiteral("orderNo"), QStringLiteral("A-1042")},
        {QStringLiteral("currency"), QStringLiteral("\u00a3")},
        {QStringLiteral("primaryColor"), QStringLiteral("#0AA89E")},
        {QStringLiteral("logoUrl"), logo},
        {QStringLiteral("items"), items},
        {QStringLiteral("subtotal"), 812.4},
        {QStringLiteral("discount"), 0.0},
        {QStringLiteral("tax"), 0.0},
        {QStringLiteral("taxes"),
         QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("VAT")}, {QStringLiteral("amount"), 135.4}}}},
        {QStringLiteral("charges"), QVariantList{}},
        {QStringLiteral("total"), 812.4},
        {QStringLiteral("paymentStatus"), QStringLiteral("idle")},
        {QStringLiteral("orderType"), QStringLiteral("dine_in")},
        {QStringLiteral("tableNo"), QStringLiteral("12")},
        {QStringLiteral("languageCode"), QStringLiteral("en")},
    };
}

// `counter` and `display` must be the two ends of one connection, since the last measurement
// writes to the first and reads from the second on the same thread.
void run(const char *title, const QVariantMap &message, QLocalSocket &counter, QLocalSocket &display)
{
    const Frame frame{QStringLiteral("updateCart"), message};
    // Encoded once up front, so that the decode figure holds no encoding time.
    const QByteArray bytes = encodeFrame(frame).bytes;
    std::printf("%s: frame of %lld bytes\n", title, static_cast<long long>(bytes.size()));

    bench::measure(
        "  encode", bench::sized(2000, 20), [&] { (void)encodeFrame(frame); }, [] {});
    bench::measure(
        "  decode", bench::sized(2000, 20),
        [&] {
            // A new decoder and list each time, so no round starts from what an earlier one left.
            FrameDecoder decoder;
            QList<Frame> frames;
            decoder.feed(bytes, frames);
        },
        [] {});

    // These outlive a single round, so the list has to be emptied by the last lambda: a frame left
    // in it would end the next wait before anything was read.
    FrameDecoder decoder;
    QList<Frame> frames;
    bench::measure(
        "  encode + send + decode", bench::sized(2000, 20),
        [&] {
            counter.write(encodeFrame(frame).bytes);
            // A large frame may arrive in pieces, so reading goes on until the decoder yields a
            // whole one.
            while (frames.isEmpty()) {
                // No event loop runs here to send what the socket still buffers, so each pass
                // pushes it on.
                counter.flush();
                // Waits only when nothing is buffered, because waitForReadyRead() waits for new
                // data and would add idle time to the figure.
                if (display.bytesAvailable() == 0)
                    display.waitForReadyRead(100);
                decoder.feed(display.readAll(), frames);
            }
        },
        [&] { frames.clear(); });
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLocalServer server;
    // The process id keeps two benches running at once from claiming the same socket name.
    if (!server.listen(QStringLiteral("bench-display-frames-%1").arg(QCoreApplication::applicationPid()))) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QLocalSocket counter;
    counter.connectToServer(server.serverName());
    if (!counter.waitForConnected(5000) || !server.waitForNewConnection(5000))
        return 1;
    // The server owns this socket as its parent, so it is not deleted here and is valid only while
    // `server` lives.
    QLocalSocket *display = server.nextPendingConnection();

    run("50-line cart", cartMessage(0), counter, *display);
    run("50-line cart with a 48 KB logo", cartMessage(48 * 1024), counter, *display);
    return 0;
}
