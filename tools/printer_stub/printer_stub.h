#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A network thermal printer for the run script and tests: every connection
// that brings bytes is one job, numbered in the order the connections were
// accepted (a job is written once those accepted before it have closed) and kept
// as its exact bytes ("job-0001.bin") and the pages they print
// ("job-0001.png", "job-0001-2.png" ...) in the output folder; numbers go on
// after the highest one already there. Like a real printer it has a small
// receive buffer, so a sender notices when it stops reading.
class PrinterStub : public QObject {
    Q_OBJECT

public:
    enum class Mode {
        Print,    // reads and records every job
        Silent,   // accepts connections and never reads
        Refuse,   // not listening: connections are refused
    };

    // The most rows a raster command may carry, as on many printers.
    static constexpr int kMaxRasterRows = 2303;

    struct Job {
        int number = 0;
        QByteArray bytes;
        QList<QImage> images;
        QStringList files;
        // Why the printer refused the bytes; empty when it printed them.
        QString error;
    };

    // The pages a byte stream prints: the bands of consecutive raster
    // commands of one width joined into one image each.
    struct Parsed {
        QList<QImage> pages;
        QString error;   // the first command the printer does not take
    };

    explicit PrinterStub(QString outputFolder, QObject *parent = nullptr);
    ~PrinterStub() override;

    // Port 0 picks a free one.
    bool start(const QHostAddress &address, quint16 port, Mode mode = Mode::Print);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }
    // In job number order.
    const QList<Job> &jobs() const { return m_jobs; }

    // Reads the bytes command by command; an unknown or cut-short command
    // ends the reading with an error.
    static Parsed parse(const QByteArray &bytes);
    // The pages of parse().
    static QList<QImage> decodeRaster(const QByteArray &bytes);

signals:
    void jobReceived(int index);

private:
    bool listen();
    void accept();
    void finish(QTcpSocket *socket);
    void writeFinishedJobs();
    void record(QByteArray bytes);
    int highestNumberInFolder() const;

    // An accepted connection whose job is not written yet.
    struct Open {
        QTcpSocket *socket = nullptr;
        bool closed = false;
        QByteArray bytes;
    };

    QString m_folder;
    QTcpServer *m_server = nullptr;
    QHostAddress m_address;
    quint16 m_port = 0;
    Mode m_mode = Mode::Print;
    QString m_error;
    QList<Job> m_jobs;
    int m_lastNumber = 0;
    QList<Open> m_open;   // in the order they were accepted
};
