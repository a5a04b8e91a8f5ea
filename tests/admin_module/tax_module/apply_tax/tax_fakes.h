/*
 * Answers the tax screens without any request being sent by the overrides here. Loads return what
 * the test put in items and deals. Each change goes through change(), which notes the call, then
 * waits if hold is set, then fails if failChanges is set. A waiting call is parked on a promise
 * kept in held until release() finishes it, so a test can look at the screen while a call is still
 * under way.
 */
#pragma once

// A tax repository that answers from what a test put in it and writes down
// each change it is asked for; changes and loads can be made to wait until
// release().
#include "admin_module/tax_module/repository/tax_repository.h"
#include "core/network/api_client.h"
#include "core/network/api_settings.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QStringList>

#include <memory>
#include <vector>

namespace taxfakes {

struct Call {
    QString name;
    QStringList args;
};

class FakeTaxRepository final : public tax::TaxRepository {
public:
    explicit FakeTaxRepository(ApiClient &client) : TaxRepository(client) {}

    QCoro::Task<QString> getTaxType() override
    {
        // Copies: a member named in co_return is moved from.
        QString type = taxType;
        co_return type;
    }
    QCoro::Task<QList<tax::ItemTaxModel>> getItemListForTax(int, int) override
    {
        // Counted before the wait, so a load that is still held already shows in loads.
        ++loads;
        if (holdLoads) {
            auto waiting = wait();
            co_await std::move(waiting);
        }
        // Read after the wait: a test may change items while the load is held, and the load then
        // returns the changed list.
        QList<tax::ItemTaxModel> listed = items;
        co_return listed;
    }
    QCoro::Task<QList<tax::DealTaxModel>> getDealListForTax(int, int) override
    {
        // Deal loads are neither counted in loads nor held by holdLoads.
        QList<tax::DealTaxModel> listed = deals;
        co_return listed;
    }
    QCoro::Task<> addTaxWithTaxID(QString itemId, QString sizeId, QString taxId) override
    {
        auto changing = change("addTaxWithTaxID", QStringList{itemId, sizeId, taxId});
        co_await std::move(changing);
    }
    QCoro::Task<> deleteTaxDetailsWithSize(QString itemId, QString sizeId, QString taxId) override
    {
        auto changing = change("deleteTaxDetailsWithSize", QStringList{itemId, sizeId, taxId});
        co_await std::move(changing);
    }
    QCoro::Task<> addTaxWithDealID(QString dealId, QString taxId) override
    {
        auto changing = change("addTaxWithDealID", QStringList{dealId, taxId});
        co_await std::move(changing);
    }
    QCoro::Task<> deleteTaxDetailsWithDeal(QString dealId, QString taxId) override
    {
        auto changing = change("deleteTaxDetailsWithDeal", QStringList{dealId, taxId});
        co_await std::move(changing);
    }
    QCoro::Task<> applyTaxOnAllItems(int taxId) override
    {
        auto changing = change("applyTaxOnAllItems", QStringList{QString::number(taxId)});
        co_await std::move(changing);
    }
    QCoro::Task<> removeTaxOnAllItems(int taxId) override
    {
        auto changing = change("removeTaxOnAllItems", QStringList{QString::number(taxId)});
        co_await std::move(changing);
    }
    QCoro::Task<> applyTaxOnAllDeals(int taxId) override
    {
        auto changing = change("applyTaxOnAllDeals", QStringList{QString::number(taxId)});
        co_await std::move(changing);
    }
    QCoro::Task<> removeTaxOnAllDeals(int taxId) override
    {
        auto changing = change("removeTaxOnAllDeals", QStringList{QString::number(taxId)});
        co_await std::move(changing);
    }

    void release()
    {
        // The list is taken out first, so a wait that begins while these promises finish goes into
        // held for the next release() and does not disturb the loop.
        const auto waiting = std::move(held);
        held.clear();
        for (const auto &promise : waiting)
            promise->finish();
    }

    QString taxType = QStringLiteral("0");
    QList<tax::ItemTaxModel> items;
    QList<tax::DealTaxModel> deals;
    QList<Call> calls;
    int loads = 0;
    bool hold = false;        // the changes wait for release()
    bool holdLoads = false;   // the item list loads wait for release()
    bool failChanges = false;
    // One promise for each call now waiting, shared with the coroutine that waits on it.
    std::vector<std::shared_ptr<QPromise<void>>> held;

private:
    QCoro::Task<> wait()
    {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        held.push_back(promise);
        QFuture<void> released = promise->future();
        co_await released;
    }

    QCoro::Task<> change(const char *name, QStringList args)
    {
        // Noted before the wait and the failure, so calls also holds changes that are still held
        // or that fail.
        calls.append({QString::fromLatin1(name), std::move(args)});
        if (hold) {
            auto waiting = wait();
            co_await std::move(waiting);
        }
        // Checked after the wait, so a test can still decide on failure while the change is held.
        if (failChanges)
            throw OperationFailure(QStringLiteral("Request failed (500)"));
    }
};

}   // namespace taxfakes
