#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;

namespace customization {

// The bill round-off rule kept on the back end (admin endpoint). Every call
// yields whether it succeeded and never throws; 15 s each.
class RoundOffRepository {
public:
    explicit RoundOffRepository(ApiClient &client) : m_client(client) {}

    // Reads the rule into "isRoundOff", "roundOffType" and "RoundOffMode".
    // An empty list succeeds and changes nothing.
    QCoro::Task<bool> fetchRoundOffType();
    // Sends the rule name ("Round Off ± 0.05") and the step index.
    QCoro::Task<bool> updateType(QString name, QString value);
    // Sends "1" or "0", then reads the rule back.
    QCoro::Task<bool> updateFlag(QString flag);

private:
    ApiClient &m_client;
};

// "Round Off ", the sign, a blank and the step ("Round Off + 1.0").
QString roundOffRuleName(const QString &sign, int index);
// The step of index 0 to 7 as the rule names write it ("0.0005" .. "10.0").
QString roundOffStepText(int index);

}   // namespace customization
