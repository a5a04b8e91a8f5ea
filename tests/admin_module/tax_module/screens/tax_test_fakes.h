/*
 * Stands in for the network while tests drive the tax screens. Replies are plain fields a test
 * sets before the call, and calls leave their traces in lists and counters that it checks
 * afterwards. Loading the store's taxes and saving one are noted first and then wait at a gate, so
 * a test can see the request under way, act, and let the reply come with open().
 */
#pragma once

// A tax repository and a menu-change sender that answer from memory, and a
// gate that holds a call until a test lets it through.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/repository/tax_repository.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPair>

#include <stdexcept>

namespace taxtest {

// Closed: a call that passes it waits until open() is called.
class Gate : public QObject {
    Q_OBJECT

public:
    bool closed = false;

    void open()
    {
        // Cleared before the signal, so a coroutine resumed by it that passes the gate again is
        // not held.
        closed = false;
        emit opened();
    }

    // The flag is read once, when the call is made. With the gate open the task finishes without
    // waiting.
    QCoro::Task<> pass()
    {
        if (closed)
            co_await qCoro(this, &Gate::opened);
    }

signals:
    void opened();
};

// A copy to co_return: QCoro moves from a member named in a co_return.
template<typename T>
T copyOf(const T &value)
{
    return value;
}

class FakeTaxRepository : public tax::TaxRepository {
public:
    using TaxRepository::TaxRepository;

    QList<tax::FoodShopTaxModel> storeTaxes;
    QString taxType = QStringLiteral("null");
    QString saveReply = QStringLiteral("Tax saved successfully");
    bool deletable = true;
    bool deletableFails = false;
    QString deleteReply = QStringLiteral("Tax deleted successfully");
    QList<tax::TaxRegistrationModel> registrations;
    bool registrationSaveFails = false;

    QList<tax::FoodShopTaxModel> saved;
    QList<int> deleted;
    QList<QPair<QString, QString>> savedRegistrations;
    int storeTaxLoads = 0;
    int taxTypeLoads = 0;
    int registrationLoads = 0;
    Gate storeTaxGate;
    Gate saveGate;

    QCoro::Task<QList<tax::FoodShopTaxModel>> getAllStoreTax() override
    {
        ++storeTaxLoads;
        auto waiting = storeTaxGate.pass();
        co_await std::move(waiting);
        // Read after the gate, so what a test puts in storeTaxes during the wait is what this load
        // returns.
        co_return copyOf(storeTaxes);
    }
    QCoro::Task<QString> getTaxType() override
    {
        ++taxTypeLoads;
        co_return copyOf(taxType);
    }
    QCoro::Task<QString> saveStoreTax(tax::FoodShopTaxModel tax) override
    {
        saved.append(tax);
        auto waiting = saveGate.pass();
        co_await std::move(waiting);
        co_return copyOf(saveReply);
    }
    QCoro::Task<QString> deleteStoreTax(int taxId) override
    {
        deleted.append(taxId);
        co_return copyOf(deleteReply);
    }
    QCoro::Task<bool> isTaxDeletable(QString) override
    {
        // The exception is kept in the task and comes out where the caller awaits it.
        if (deletableFails)
            throw std::runtime_error("no connection");
        co_return bool(deletable);
    }
    QCoro::Task<QList<tax::ItemTaxModel>> getItemListForTax(int, int) override { co_return {}; }
    QCoro::Task<QList<tax::DealTaxModel>> getDealListForTax(int, int) override { co_return {}; }
    QCoro::Task<QList<tax::TaxRegistrationModel>> getTaxRegistrations() override
    {
        ++registrationLoads;
        co_return copyOf(registrations);
    }
    QCoro::Task<> saveTaxRegistration(QString label, QString number) override
    {
        // Thrown before the append, so a failed save leaves no record.
        if (registrationSaveFails)
            throw std::runtime_error("no connection");
        savedRegistrations.append({label, number});
        co_return;
    }
};

class CountingMenuSync : public menusync::MenuSyncRepository {
public:
    using MenuSyncRepository::MenuSyncRepository;

    int notices = 0;

    QCoro::Task<QString> socketAPIUpdateMenu() override
    {
        ++notices;
        co_return QStringLiteral("{}");
    }
};

// std::nullopt for the rate or the type makes a tax without one. The shop id and the country tax
// id stay as the model sets them by default.
inline tax::FoodShopTaxModel storeTax(int id, const QString &name, std::optional<double> percentage,
                                      std::optional<int> type)
{
    tax::FoodShopTaxModel tax;
    tax.foodShopTaxId = id;
    tax.taxName = name;
    tax.taxPercentage = percentage;
    tax.taxType = type;
    tax.isActive = true;
    return tax;
}

}   // namespace taxtest
