#pragma once

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class ApiClient;

namespace managechoice {

// The answer to a change: the text for the user and whether it took.
struct ChoiceWriteResult {
    QString message;
    bool success = false;
};

// Every server call of the choice groups. Keeps nothing but its three bases:
// the menu-master and bulk-edit paths of the main API and the admin API's
// base. Sets no time-out of its own beyond the client's: callers bound the
// wait.
//
// getChoices throws (OperationFailure, "Failed to get choices: ...") when the
// server cannot be reached, answers a status other than 200 (an empty list
// would read as an outlet without choices) or its reply is not a JSON
// object. The writes and switches never throw: a failure is an unsuccessful
// result or false.
class ManageChoiceRepository {
public:
    explicit ManageChoiceRepository(ApiClient &client, QString menuBase = QStringLiteral("/api/MenuMaster"),
                                    QString bulkEditBase = QStringLiteral("/api/BulkEdit"),
                                    QString adminBase = QStringLiteral("/api"));
    virtual ~ManageChoiceRepository() = default;

    // The groups in the server's order; groups without an id are left out.
    virtual QCoro::Task<QList<ManageChoiceModel>> getChoices(QString shopId);
    virtual QCoro::Task<ChoiceWriteResult> addChoice(QString name, QStringList options, QString shopId);
    virtual QCoro::Task<ChoiceWriteResult> addChoiceOption(int choiceId, QString optionName);
    virtual QCoro::Task<ChoiceWriteResult> updateChoiceName(int choiceId, QString name);
    virtual QCoro::Task<ChoiceWriteResult> deleteChoice(int choiceId);
    virtual QCoro::Task<ChoiceWriteResult> deleteChoiceOption(int optionId);
    // The switches: true when the server answered 200 and did not say
    // "success": false.
    virtual QCoro::Task<bool> updateChoiceStatus(int choiceId, int status);
    virtual QCoro::Task<bool> updateChoiceSoldOut(int choiceId, int flag, QString shopId);
    virtual QCoro::Task<bool> updateOptionSoldOut(int choiceId, int flag, int optionId);

    // A server message that refuses the change even when "success" is true
    // (a group still assigned to items, say).
    static bool isRefusal(const QString &message);

private:
    ApiClient &m_client;
    QString m_menuBase;
    QString m_bulkEditBase;
    QString m_adminBase;
};

}   // namespace managechoice
