#pragma once

#include "core/image/pixabay_repository.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The shared picture state: the picture chosen last (a local file written by
// the image services, or the web address of a record's present picture) and
// the state of the stock-image search and of the image editor.
class AppImageProvider : public QObject {
    Q_OBJECT

public:
    explicit AppImageProvider(PixabayRepository &repository, QObject *parent = nullptr);
    // Removes the picture written for a form that is still selected.
    ~AppImageProvider() override;

    const std::optional<QString> &selectedImage() const { return m_selectedImage; }
    bool isSearchingImages() const { return m_isSearchingImages; }
    bool isFetchingImage() const { return m_isFetchingImage; }
    bool isCropReady() const { return m_isCropReady; }
    bool isProcessingImage() const { return m_isProcessingImage; }
    const QStringList &pixabayImages() const { return m_pixabayImages; }

    // Runs a stock search and keeps the results' "webformatURL"s; a failure
    // shows its toast and leaves the results empty.
    QCoro::Task<> getPixabayImages(QString query);
    void resetPixabayImages();
    // Notifies also when the value is unchanged. The picture it replaces is
    // removed when the image services wrote it: the forms let go of theirs
    // when they open, close, drop it or take another one, which is after its
    // upload, whether that worked or not.
    void setSelectedImage(std::optional<QString> value);
    // These notify only on a change.
    void setProcessingImage(bool value);
    void setCropReady(bool value);
    void setFetchingImage(bool value);
    void resetImageEditorState();

    // How long a search may take (10 seconds).
    void setSearchTimeout(std::chrono::milliseconds timeout) { m_searchTimeout = timeout; }

signals:
    void changed();

private:
    PixabayRepository &m_repository;
    std::optional<QString> m_selectedImage;
    bool m_isSearchingImages = false;
    bool m_isFetchingImage = false;
    bool m_isCropReady = false;
    bool m_isProcessingImage = false;
    QStringList m_pixabayImages;
    std::chrono::milliseconds m_searchTimeout{10000};
};
