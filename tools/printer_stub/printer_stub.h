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
// is one job, kept as its exact bytes ("job-0001.bin") and the raster images
// they carry ("job-0001.png", "job-0001-2.png" ...) in the output folder.
// Like a real printer it has a small receive buffer, so a sender notices
// when it stops reading.
class PrinterStub : public QObject {
    Q_OBJECT

public:
    enum class Mode {
        Print,  // reads and records every job
        Silent, // accepts connections and never reads
        Refuse, // not listening: connections are refused
    };

    struct Job {
        QByteArray bytes;
        QList<QImage> images;
        QStringList files;
    };

    explicit PrinterStub(QString outputFolder, QObject *parent = nullptr);
    ~PrinterStub() override;

    // Port 0 picks a free one.
    bool start(const QHostAddress &address, quint16 port, Mode mode = Mode::Print);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }
    const QList<Job> &jobs() const { return m_jobs; }

    // The images of every GS v 0 raster command in the bytes; a command cut
    // short ends the list.
    static QList<QImage> decodeRaster(const QByteArray &bytes);

signals:
    void jobReceived(int index);

private:
    bool listen();
    void accept();
    void finish(QTcpSocket *socket);

    QString m_folder;
    QTcpServer *m_server = nullptr;
    QHostAddress m_address;
    quint16 m_port = 0;
    Mode m_mode = Mode::Print;
    QString m_error;
    QList<Job> m_jobs;
};
