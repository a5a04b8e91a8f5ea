// The baseline of the first-frame benchmark: a bare Qt Widgets window that
// draws its first frame off screen, shows itself and reports, as the
// program does. With "--label" it also draws one line of text, which is the
// least any real screen does: the first text reads the font configuration.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setGeometry(10, 10, 1280, 720);
    if (QCoreApplication::arguments().contains(QStringLiteral("--label")))
        new QLabel(QStringLiteral("Log in"), &window);
    QTimer::singleShot(0, &window, [&window] {
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        window.render(&frame);
        window.show();
        std::puts("first-frame");
        std::fflush(stdout);
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    });
    return QApplication::exec();
}
