#pragma once

#include "core/select_item/select_item_models.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

// The deals as the deal routes send them: a list row per deal and the full
// detail of one deal with its groups and taxes; and the editor's own item
// group. None of them is stored or sent back as it came: the request
// builder writes the bodies field by field.
namespace itemdeal {

using Json = nlohmann::ordered_json;

// "12.5", 12.5 and "abc" alike: a number's value, a text's decimal reading,
// 0 for anything absent, null or unreadable.
double toDouble(const Json &value);

// The stored shop id as the deal requests send it; empty when none.
QString storedShopId();

// One deal of the list. Every field is text, empty when missing or null.
struct ItemDealModel {
    QString dealId;
    QString dealName;
    QString dealPrice;
    QString status;   // "1" active
    QString dealImage;

    bool isActive() const { return status == QLatin1String("1"); }
    static ItemDealModel fromJson(const Json &json);
};

// The strict records of a deal's detail: a value of another kind than the
// one its key allows throws textform::MapFormError, and so fails the whole
// reply.
struct DealInfo {
    std::optional<int> dealId;
    std::optional<QString> dealName;
    std::optional<QString> dealDesc;
    std::optional<QString> dealImage;
    double dealPrice = 0;
    double dealMrp = 0;   // 0: no list price
    std::optional<int> dealStatus;
    std::optional<QString> orderMethod;

    static DealInfo fromJson(const Json &json);
};

struct GroupSizeList {
    std::optional<int> sizeId;
    std::optional<int> itemSizeId;

    // SizeId, else ItemSizeId.
    std::optional<int> size() const { return sizeId ? sizeId : itemSizeId; }
    static GroupSizeList fromJson(const Json &json);
};

struct GroupItemList {
    std::optional<int> itemId;
    QList<GroupSizeList> sizeList;   // empty: the item without a size

    static GroupItemList fromJson(const Json &json);
};

struct GroupCategoryList {
    std::optional<int> categoryId;
    std::optional<int> dealCategoryId;
    QList<GroupItemList> itemList;

    static GroupCategoryList fromJson(const Json &json);
};

struct ItemGroupList {
    std::optional<int> groupNo;
    std::optional<QString> oldCatlist;
    QList<GroupCategoryList> categoryList;

    static ItemGroupList fromJson(const Json &json);
};

// A tax of a stored deal (not the tax module's record of the same name).
struct TaxList {
    std::optional<int> taxId;
    std::optional<QString> taxName;
    double taxAmount = 0;   // the percentage

    static TaxList fromJson(const Json &json);
};

struct DealDetailsModel {
    std::optional<DealInfo> dealInfo;
    QList<ItemGroupList> itemGroupList;
    QList<TaxList> taxList;

    static DealDetailsModel fromJson(const Json &json);
};

// A group of the deal being edited; its id is the editor's own and never sent.
struct ItemGroupModel {
    QString id;
    QString name;
    QList<selectitem::SelectedItem> items;
};

}   // namespace itemdeal
