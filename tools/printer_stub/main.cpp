// printer_stub --port 9100 --output printed [--mode print|silent|refuse]
#include "printer_stub.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

// Exits with 2 for a bad port or mode, with 1 when the stub cannot start, and otherwise with the
// result of the event loop.
int main(int argc, char **argv)
{
    // The PNGs are written with QtGui's image writers; no window is opened.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The constructor loads the platform plugin, so the variable has to be set before this line.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A LAN thermal printer on 127.0.0.1 that keeps what it is sent."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (9100)."), QStringLiteral("port"),
                                  QStringLiteral("9100"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Folder for the jobs."),
                                    QStringLiteral("folder"), QStringLiteral("printed"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("print, silent or refuse."),
                                  QStringLiteral("mode"), QStringLiteral("print"));
    parser.addOptions({port, output, mode});
    // For --help or an unknown option, process() prints its text and ends the program itself.
    parser.process(app);

    QTextStream err(stderr);
    bool ok = false;
    const uint number = parser.value(port).toUInt(&ok);
    // 65536 is a good uint but would wrap to 0 in the quint16 cast below, so the range is checked
    // here. 0 is refused although start() would take it as "pick a free port".
    if (!ok || number == 0 || number > 65535) {
        err << "printer_stub: --port needs a number from 1 to 65535\n";
        return 2;
    }
    const QString modeText = parser.value(mode);
    // Print stays chosen only when the text is "print"; any other unlisted word ends in the error
    // below.
    PrinterStub::Mode chosen = PrinterStub::Mode::Print;
    if (modeText == QLatin1String("silent"))
        chosen = PrinterStub::Mode::Silent;
    else if (modeText == QLatin1String("refuse"))
        chosen = PrinterStub::Mode::Refuse;
    else if (modeText != QLatin1String("print")) {
        err << "printer_stub: --mode is print, silent or refuse\n";
        return 2;
    }

    PrinterStub stub(parser.value(output));
    // In refuse mode this succeeds without a listener being left open.
    if (!stub.start(QHostAddress::LocalHost, quint16(number), chosen)) {
        err << "printer_stub: " << stub.errorString() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    // Qt::endl flushes, so a script reading the output through a pipe gets this line at once.
    out << "printer stand-in listening on 127.0.0.1:" << stub.port() << " (" << modeText << "), jobs in "
        << parser.value(output) << Qt::endl;
    QObject::connect(&stub, &PrinterStub::jobReceived, &app, [&](int index) {
        // The signal carries an index into jobs(), and the job is already stored there when it is
        // emitted.
        const PrinterStub::Job &job = stub.jobs().at(index);
        if (!job.error.isEmpty())
            err << "printer_stub: job " << job.number << " refused: " << job.error << Qt::endl;
        // A refused job gets this line as well, with its byte count and 0 images.
        out << "job " << job.number << ": " << job.bytes.size() << " bytes, " << job.images.size() << " image(s)"
            << Qt::endl;
    });
    return app.exec();
}
