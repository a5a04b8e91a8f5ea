#pragma once

#include "settings/item_code/item_code_repository.h"
#include "settings/item_code/item_model.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class ApiClient;

namespace settings {

// The item codes of the shop's menu and the shop's code type ("Numeric":
// digits only, "AlphaNumeric": letters and digits), both kept on the server.
// One instance for the process; the item-code screen edits through it.
class ItemCodeProvider : public QObject {
    Q_OBJECT

public:
    static constexpr const char *kNumeric = "Numeric";
    static constexpr const char *kAlphaNumeric = "AlphaNumeric";

    // `menuChanged` announces a menu change to the rest of the system after
    // a save pass that changed at least one code.
    ItemCodeProvider(ApiClient &client, std::function<void()> menuChanged = {}, QObject *parent = nullptr);

    const QList<ItemModel> &items() const { return m_items; }
    bool isLoading() const { return m_isLoading; }
    // A save pass runs; another one is refused meanwhile.
    bool isSaving() const { return m_isSaving; }
    const QString &codeType() const { return m_codeType; }
    int itemCodeType() const { return m_itemCodeType; }

    // False for an id without an entry.
    bool isItemChanged(const QString &itemId) const;
    void updateItemChangeStatus(const QString &itemId, bool changed);
    // The changed ids, in the order they were first entered.
    QStringList changedItems() const;

    // Digits only under "Numeric", ASCII letters and digits otherwise; at
    // least one character.
    bool validateItemCode(const QString &code) const;

    // The code type; a failure keeps the type it had.
    QCoro::Task<> fetchItemCodeTypeSetting(QString shopId);
    // The code type, then the items; a failure keeps the items it had.
    QCoro::Task<> fetchItems(QString shopId);
    // True when the server took the code; an invalid code is not sent.
    QCoro::Task<bool> updateItemCode(QString itemId, QString code, QString shopId);
    // True when the server took the type.
    QCoro::Task<bool> updateItemCodeTypeSetting(QString shopId, QString type);

    // What a save pass tells the user, one message at a time.
    enum class Notice { Success, Failure };
    using Notify = std::function<void(Notice, const QString &)>;
    // Saves every changed item, one after another, with the text of its
    // field (trimmed), taken when the pass starts so that the pass outlives
    // the screen. Invalid and duplicate codes are refused before any
    // request; a pass the server refused entirely ends with a failure
    // notice. Returns how many were saved. Nothing while a pass runs: a
    // second tap would send every code again.
    QCoro::Task<int> saveChangedItems(QHash<QString, QString> fieldTexts, QString shopId, Notify notify);

signals:
    void changed();

private:
    QCoro::Task<int> savePass(QStringList ids, QHash<QString, QString> fieldTexts, QString shopId, Notify notify);

    ItemCodeRepository m_repository;
    std::function<void()> m_menuChanged;
    QList<ItemModel> m_items;
    bool m_isLoading = false;
    bool m_isSaving = false;
    QString m_codeType = QString::fromLatin1(kNumeric);
    QStringList m_changeOrder;
    QHash<QString, bool> m_itemChangeStatus;
    int m_itemCodeType = 0;
};

}   // namespace settings
