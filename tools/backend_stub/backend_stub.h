#pragma once

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>

#include <memory>

class QHttpServer;

// Serves the back end's routes on 127.0.0.1 from a seed data set (one demo
// restaurant), keeping what the program posts for the length of the run.
class BackendStub : public QObject {
    Q_OBJECT

public:
    explicit BackendStub(nlohmann::ordered_json seed, QObject *parent = nullptr);
    ~BackendStub() override;

    // Reads the seed file; an error text when it is missing or not JSON.
    static bool loadSeed(const QString &path, nlohmann::ordered_json *seed, QString *error);
    static QString defaultSeedPath();

    // 0 picks a free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port);

    const nlohmann::ordered_json &seed() const { return m_seed; }

private:
    void registerRoutes();
    void registerHealthRoutes();
    void registerErrorReportRoutes();
    void registerIpLocationRoutes();

    nlohmann::ordered_json m_seed;
    std::unique_ptr<QHttpServer> m_server;
    nlohmann::ordered_json m_errorReports = nlohmann::ordered_json::array();   // received this run
};
