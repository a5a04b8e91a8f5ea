#pragma once

#include <QFrame>

#include <functional>

class QToolButton;

namespace cfd {

// One stored advertisement picture in the ads strip: the picture cover-fitted
// on a light tint, with a small close button at the top right.
class AdCreativeThumb : public QFrame {
    Q_OBJECT

public:
    static constexpr int kSize = 96;

    AdCreativeThumb(const QString &name, const QString &dataUri, const QColor &tint, std::function<void()> onRemove,
                    QWidget *parent = nullptr);

    QToolButton *removeButton() const { return m_remove; }
    const QColor &tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QColor m_tint;
    QToolButton *m_remove = nullptr;
};

}   // namespace cfd
