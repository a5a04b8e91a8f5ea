#pragma once

#include "admin_module/ai_glintfold/view/glintfold_views.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace managemenu {
class ManageMenuButton;
}

namespace aiglintfold {

class GlintfoldPicture;

// A tile of the background row: a preset colour (a check mark while it is
// the chosen one), or the picker tile with the colour wheel (outlined while
// the colour came from the picker).
class BackgroundTile : public QAbstractButton {
    Q_OBJECT

public:
    // An invalid colour makes the picker tile.
    BackgroundTile(QColor color, int size, QWidget *parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    bool isPicker() const { return !m_color.isValid(); }
    const QColor &color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    int m_size;
    bool m_chosen = false;
};

// The result view: the enhanced image (the picked photo until it loads or
// when it fails) in the preview box over the chosen background colour, the
// colour tiles, and "Use Enhanced Image", which stores the preview box as
// the item's image.
class AiGlintfoldResultWidget : public QWidget {
    Q_OBJECT

public:
    // The wide dialog: 400 across, the preview box and the rest 360 of it.
    static constexpr int kDialogWidth = 400;
    static constexpr int kWideContentWidth = 360;
    static constexpr int kPreviewHeight = 220;
    static constexpr qreal kPreviewRadius = 16;
    static constexpr qreal kCaptureRatio = 3;

    AiGlintfoldResultWidget(GlintfoldServices services, GlintfoldPhoto photo, std::optional<QString> link, bool narrow,
                            QWidget *parent = nullptr);

    // A page on phone widths, else a dialog that a tap outside closes.
    static AiGlintfoldResultWidget *open(QWidget *context, GlintfoldServices services, GlintfoldPhoto photo,
                                         std::optional<QString> link);

    // The preview box as a PNG in the temporary folder, three pixels for
    // each logical one, its corners transparent; none when it cannot be made.
    std::optional<QString> _captureWidgetToImage();

    GlintfoldPicture *previewBox() const { return m_preview; }
    const QList<BackgroundTile *> &colorTiles() const { return m_tiles; }
    BackgroundTile *pickerTile() const { return m_picker; }
    managemenu::ManageMenuButton *useButton() const { return m_use; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitTileStrip();
    void refresh();
    void _pickColor();
    static QCoro::Task<> save(QPointer<AiGlintfoldResultWidget> view, GlintfoldServices services, QString itemId,
                              std::optional<QString> file);

    GlintfoldServices m_services;
    GlintfoldPhoto m_photo;
    GlintfoldPicture *m_preview = nullptr;
    QList<BackgroundTile *> m_tiles;
    BackgroundTile *m_picker = nullptr;
    QScrollArea *m_tileStrip = nullptr;
    managemenu::ManageMenuButton *m_use = nullptr;
};

}   // namespace aiglintfold
