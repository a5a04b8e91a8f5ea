#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class AppImageProvider;
class QLabel;
class QToolButton;

namespace manageitem {

// The outline of the empty image box: dashes 6 long with gaps of 5 laid along
// a rounded rectangle from its start, the last one cut where it ends.
class DottedBorderBox : public QWidget {
    Q_OBJECT

public:
    explicit DottedBorderBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The item image box: an empty dashed box that invites an upload, or the
// chosen image with an edit and a delete button. The image is the shared
// image state's selected image; the box keeps nothing itself.
class AddItemImagePicker : public QWidget {
    Q_OBJECT

public:
    AddItemImagePicker(AppImageProvider &images, int height, const std::optional<QString> &title = std::nullopt,
                       QWidget *parent = nullptr);

    bool showsPreview() const { return m_preview->isVisible(); }
    QWidget *emptyBox() const { return m_empty; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *deleteButton() const { return m_delete; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void openPicker();

    AppImageProvider &m_images;
    DottedBorderBox *m_empty;
    QWidget *m_preview;
    QToolButton *m_edit;
    QToolButton *m_delete;
    QImage m_picture;
    QString m_shown;
};

}   // namespace manageitem
