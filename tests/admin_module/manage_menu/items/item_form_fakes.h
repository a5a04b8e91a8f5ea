/*
 * Answers item repository calls from fields that a test fills in, and keeps the arguments of
 * detail, save and edit calls for the test to compare. Loading units and saving can each be held
 * by a flag, and both then wait for the same release timer. Replies are read after the wait, so a
 * test may still change them while a call is held.
 */
#pragma once

// A menu-change notice that counts, and an item repository that answers from
// fields and records what it was sent; a save can be held until released.
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"
#include "core/utils/signal_wait.h"
#include "shared/operation/run_operation.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <chrono>
#include <utility>

namespace itemfakes {

using CountingMenuSync = menutest::CountingNotices;

class FakeItemRepository final : public manageitem::ManageItemRepository {
public:
    FakeItemRepository() : ManageItemRepository(testsupport::serverClient()) { release.setSingleShot(true); }

    QCoro::Task<QList<manageitem::ItemUnitModel>> getUnits() override
    {
        ++unitCalls;
        if (holdUnits) {
            // The wait starts inside the call, so release has to fire after that. One timeout
            // wakes held unit loads and held saves alike.
            SignalWait waiting(&release, &QTimer::timeout, std::chrono::seconds(30));
            co_await waiting;
        }
        co_return units;
    }
    QCoro::Task<QList<manageitem::ItemUnitModel>> getInventoryUnits() override { co_return inventoryUnits; }
    QCoro::Task<std::optional<manageitem::StoreItemDetailModel>> getItemDetail(qint64 itemId, QString) override
    {
        // Recorded before the failure branch, so lookups that fail are listed too.
        askedDetail.append(itemId);
        if (detailFails) {
            ApiError error;
            error.kind = ApiErrorKind::NoConnection;
            // Thrown inside a coroutine, so the caller meets it when it awaits the task.
            throw OperationFailure(error);
        }
        co_return detail;
    }
    QCoro::Task<manageitem::ItemSaveResult> saveItem(manageitem::SaveItemInventoryRequest request, QString) override
    {
        // Recorded before the hold, so a test can inspect the request while the save is still
        // pending.
        saved.append(request);
        if (hold) {
            SignalWait waiting(&release, &QTimer::timeout, std::chrono::seconds(30));
            co_await waiting;
        }
        co_return saveReply;
    }
    QCoro::Task<manageitem::ItemWriteResult> editItem(manageitem::SaveItemInventoryRequest request,
                                                      manageitem::ItemImageChange image, QString) override
    {
        edited.append({request, image});
        co_return editReply;
    }

    QList<manageitem::ItemUnitModel> units;
    QList<manageitem::ItemUnitModel> inventoryUnits;
    int unitCalls = 0;
    bool holdUnits = false;
    // Left unset, a lookup succeeds with an empty result, which is a different case from
    // detailFails.
    std::optional<manageitem::StoreItemDetailModel> detail;
    bool detailFails = false;
    QList<qint64> askedDetail;
    manageitem::ItemSaveResult saveReply{57, QStringLiteral("Item added"), true};
    manageitem::ItemWriteResult editReply{QStringLiteral("Item updated"), true};
    bool hold = false;
    QTimer release;   // started, it lets a held save answer
    QList<manageitem::SaveItemInventoryRequest> saved;
    QList<std::pair<manageitem::SaveItemInventoryRequest, manageitem::ItemImageChange>> edited;
};

}   // namespace itemfakes
