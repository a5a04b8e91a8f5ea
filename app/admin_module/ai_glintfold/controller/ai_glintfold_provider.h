#pragma once

#include "core/utils/interval_timer.h"
#include "core/operation/request_sequence.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace aiglintfold {

class AiGlintfoldRepository;

using Json = nlohmann::ordered_json;

// The phase of the photo being worked on: its enhancement, then its save.
enum class GlintfoldState { idle, processing, success, error };

// Asks the user for one photo: its path, none when cancelled.
using PhotoPicker = std::function<QCoro::Task<std::optional<QString>>()>;

// The item photo tool's state, one instance for the whole process: the
// shop's items and categories as the main API's raw maps (each item with the
// "item_Category_Id" of the category that lists it), the search and category
// filter, the picked photo, its enhanced link and the background behind it,
// and the save of the composed picture as the item's image. Nothing is
// thrown to the screens: failures end in `state` error with `errorMessage`,
// or leave the lists as they were.
class AiGlintfoldProvider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kUploadLimit{120};

    // `picker`: the platform's open-file dialog for pictures when empty.
    // `timers` bounds the enhancement's wait; tests move them by hand.
    explicit AiGlintfoldProvider(AiGlintfoldRepository &repository, PhotoPicker picker = {},
                                 IntervalTimerFactory timers = {}, QObject *parent = nullptr);

    GlintfoldState state() const { return m_state; }
    const std::optional<QString> &selectedImage() const { return m_selectedImage; }
    const std::optional<QString> &processedImageUrl() const { return m_processedImageUrl; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    // Milliseconds since 1970 of the last enhancement, as text.
    const QString &timestamp() const { return m_timestamp; }
    const QColor &selectedBgColor() const { return m_selectedBgColor; }
    // The preset's index in bgColors(); -1 for a colour of the picker.
    int selectedColorIndex() const { return m_selectedColorIndex; }
    static const QList<QColor> &bgColors();
    const QList<Json> &allItems() const { return m_allItems; }
    const QList<Json> &filteredItems() const { return m_filteredItems; }
    const QList<Json> &categoryList() const { return m_categoryList; }
    bool isLoading() const { return m_isLoading; }
    const QString &searchQuery() const { return m_searchQuery; }
    // "0": every category.
    const QString &selectedCategoryId() const { return m_selectedCategoryId; }

    // The items of every category, last item first; the filters are not
    // applied again.
    QCoro::Task<> fetchItemData(QString shopId);
    QCoro::Task<> fetchCategoryData(QString shopId);
    void searchItem(const QString &query);
    void filterByCategory(const QString &categoryId);
    void resetFilters();

    // True when a photo was picked.
    QCoro::Task<bool> pickImage();
    // Sends the photo to the enhancer, waiting at most kUploadLimit.
    QCoro::Task<> processImage(QString path);
    // Saves the composed picture as the item's image for the signed-in shop
    // (never a shop the item map names, which may be missing); true when the
    // server stored it, and the items are then loaded again.
    QCoro::Task<bool> updateItemImage(QString imagePath, QString itemId);
    void updateBgColor(const QColor &color, int index);

    // The items of the item-data reply, each given "item_Category_Id".
    static QList<Json> _categoryItemList(QList<Json> &categories);

signals:
    void changed();

private:
    void _applyFilters();
    void _setLoadingState();
    void _handleProcessingError(const std::exception_ptr &failure);

    AiGlintfoldRepository &m_repository;
    PhotoPicker m_picker;
    IntervalTimerFactory m_timers;
    GlintfoldState m_state = GlintfoldState::idle;
    std::optional<QString> m_selectedImage;
    std::optional<QString> m_processedImageUrl;
    std::optional<QString> m_errorMessage;
    QString m_timestamp;
    QColor m_selectedBgColor = Qt::white;
    int m_selectedColorIndex = 0;
    QList<Json> m_allItems;
    QList<Json> m_filteredItems;
    QList<Json> m_categoryList;
    bool m_isLoading = false;
    QString m_searchQuery;
    QString m_selectedCategoryId = QStringLiteral("0");
    // The latest item load owns the list and the loading flag; the latest
    // enhancement or save owns the photo's state.
    RequestSequence m_itemLoads;
    RequestSequence m_photoWork;
};

}   // namespace aiglintfold
