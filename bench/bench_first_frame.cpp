// Start to first frame of the real program against a bare Qt Widgets window
// started the same way, as medians over alternating runs, and their ratio;
// also against the same window with one text label, the floor of any screen
// that shows text.
//   bench_first_frame [runs]   (default 15; QT_QPA_PLATFORM is passed on)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from the start of the process to its "first-frame" line; -1 on failure.
double timeToFirstFrame(const QString &program, const QProcessEnvironment &env, const QStringList &arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double elapsed = -1;
    while (process.waitForReadyRead(30000) || process.canReadLine()) {
        if (!process.canReadLine())
            continue;
        if (process.readLine().startsWith("first-frame")) {
            elapsed = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(30000))
        process.kill();
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString program = QDir(QStringLiteral(TABLORIX_OUTPUT_DIR)).filePath(QStringLiteral("tablorix_pos"));
    const QString bare = QDir(QStringLiteral(TABLORIX_OUTPUT_DIR)).filePath(QStringLiteral("bench/bare_window"));

    QTemporaryDir runtime;   // a private single-instance socket, away from a running copy
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TABLORIX_HOST_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("TABLORIX_CLOSE_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // One warm-up of each so that both start from a warm file cache.
    timeToFirstFrame(program, env);
    timeToFirstFrame(bare, env);
    const QStringList withLabel{QStringLiteral("--label")};
    timeToFirstFrame(bare, env, withLabel);
    std::vector<double> programTimes, bareTimes, labelTimes;
    for (int i = 0; i < runs; ++i) {
        const double p = timeToFirstFrame(program, env);
        const double b = timeToFirstFrame(bare, env);
        const double l = timeToFirstFrame(bare, env, withLabel);
        if (p < 0 || b < 0 || l < 0) {
            std::fprintf(stderr, "bench_first_frame: a run did not reach its first frame\n");
            return 1;
        }
        programTimes.push_back(p);
        bareTimes.push_back(b);
        labelTimes.push_back(l);
    }
    const double p = median(programTimes), b = median(bareTimes), l = median(labelTimes);
    std::printf("platform %s, %d runs\n", qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))), runs);
    std::printf("tablorix_pos        start to first frame: %.1f ms (median)\n", p);
    std::printf("bare window         start to first frame: %.1f ms (median)\n", b);
    std::printf("window with a label start to first frame: %.1f ms (median)\n", l);
    std::printf("ratio: %.2f (goal <= 1.5); against the labelled window %.2f\n", p / b, p / l);
    return 0;
}
