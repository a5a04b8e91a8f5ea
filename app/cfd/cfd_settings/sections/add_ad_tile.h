#pragma once

#include <QToolButton>

#include <functional>

namespace cfd {

// The last tile of the ads strip: an add-photo icon over a small caption; a
// tap runs the pick. It stays when the list is full.
class AddAdTile : public QToolButton {
    Q_OBJECT

public:
    explicit AddAdTile(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The caption in lines that fit the tile, for the font in force.
    void showCaption();

    QString m_caption;
};

}   // namespace cfd
