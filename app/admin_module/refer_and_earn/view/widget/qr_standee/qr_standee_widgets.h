#pragma once

#include "admin_module/refer_and_earn/models/qr_standee_model.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QDialog;

namespace referearn {

// A preset of the standee's background.
struct QrStandeeColourSwatch {
    QString name;
    QRgb color;

    static const QList<QrStandeeColourSwatch> &presets();
};

// Whether `colour` is one of the presets.
bool isPresetColour(QRgb colour);

// The standee card drawn as the download writes it, with a soft shadow.
class QrStandeePreviewCard : public QWidget {
    Q_OBJECT

public:
    explicit QrStandeePreviewCard(QWidget *parent = nullptr);
    void setModel(const QrStandeeModel &model);
    const QrStandeeModel &model() const { return m_model; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QrStandeeModel m_model;
};

// One round swatch: filled with its colour, ringed with a check when selected.
class ColourSwatchButton : public QAbstractButton {
    Q_OBJECT

public:
    ColourSwatchButton(QColor colour, bool custom, QWidget *parent = nullptr);
    void setColour(QColor colour);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    bool m_custom;
    bool m_selected = false;
};

// The seven preset swatches and a custom one that opens a colour dialog.
class QrStandeeColourPicker : public QWidget {
    Q_OBJECT

public:
    QrStandeeColourPicker(std::function<void(QRgb)> changed, QWidget *parent = nullptr);
    void setColour(QRgb colour);
    QRgb customColour() const { return m_custom; }
    const QList<ColourSwatchButton *> &presetButtons() const { return m_presets; }
    ColourSwatchButton *customButton() const { return m_customButton; }
    // The "Pick a colour" dialog; Apply hands its colour on.
    QDialog *openColourDialog();

private:
    std::function<void(QRgb)> m_changed;
    QRgb m_current = 0xFFFFFFFF;
    QRgb m_custom = 0xFF6366F1;
    QList<ColourSwatchButton *> m_presets;
    ColourSwatchButton *m_customButton;
};

}   // namespace referearn
