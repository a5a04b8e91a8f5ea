/*
 * Declares the stock search dialog and the tiles that fill its grid. A tile holds an address and a
 * picture; it reports a tap by signal and leaves the download to the dialog. The dialog reads its
 * search and download state from the provider, and holds provider and service by reference, so
 * both must outlive it.
 */
#pragma once

#include "core/image/app_image_config.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class AppImageProvider;
class ImagePickerService;
class ProgressSpinner;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;

// One square result of the stock search, showing its picture once loaded.
class ImageTile : public QWidget {
    Q_OBJECT

public:
    ImageTile(QString address, QWidget *parent = nullptr);
    const QString &address() const { return m_address; }
    // A null image puts the tile back to its plain grey box.
    void setPicture(const QImage &picture);

signals:
    void tapped(const QString &address);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_address;
    QImage m_picture;
};

// Finds a stock picture by a search text; a tapped result goes through the
// editor, and the dialog closes with the saved file's path.
class SearchImageDialog : public QDialog {
    Q_OBJECT

public:
    SearchImageDialog(AppImageProvider &provider, ImagePickerService &service, AppImageConfig config = {},
                      QWidget *parent = nullptr);

    // Empty until a result has been edited and saved.
    const std::optional<QString> &path() const { return m_path; }
    QLineEdit *searchField() const { return m_field; }
    QPushButton *searchButton() const { return m_searchButton; }
    QLabel *emptyLabel() const { return m_empty; }
    QWidget *veil() const { return m_veil; }
    QList<ImageTile *> tiles() const { return m_tiles; }
    QToolButton *closeButton() const { return m_close; }

    // Does nothing while the provider reports a running search.
    QCoro::Task<> search();
    QCoro::Task<> takeResult(QString address);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildGrid();
    QCoro::Task<> loadThumbnail(ImageTile *tile);

    AppImageProvider &m_provider;
    ImagePickerService &m_service;
    AppImageConfig m_config;
    bool m_started = false;
    std::optional<QString> m_path;
    // The addresses the grid was last built from; refresh() compares them with the provider's to
    // decide on a rebuild.
    QStringList m_shownAddresses;
    QLineEdit *m_field;
    QPushButton *m_searchButton;
    ProgressSpinner *m_searchSpinner;
    QStackedLayout *m_results;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    QGridLayout *m_gridLayout;
    QWidget *m_veil;
    // In the order of m_shownAddresses. rebuildGrid() deletes these tiles, so pointers taken from
    // tiles() do not survive new results.
    QList<ImageTile *> m_tiles;
    QToolButton *m_close;
};
