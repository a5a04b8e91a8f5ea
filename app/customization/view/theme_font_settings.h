#pragma once

#include <QDialog>
#include <QFrame>

#include <functional>

class ColorPickerControl;
class PrinterProvider;
class QSlider;

namespace customization {

class CustomizationProvider;

// The menu's font sizes, the print scale and the item-card colour. Every
// change is stored at once.
class ThemeAndFontSettingsScreen : public QFrame {
    Q_OBJECT
public:
    ThemeAndFontSettingsScreen(CustomizationProvider &provider, PrinterProvider *printer, QWidget *parent = nullptr);
    // A page on a phone, a dialog elsewhere; returns at once. `closed` runs
    // when it is closed, told whether the menu's look changed.
    static void navigate(CustomizationProvider &provider, PrinterProvider *printer,
                         std::function<void(bool menuLookChanged)> closed = {});

    QSlider *itemFontSlider() const { return m_itemFont; }
    QSlider *categoryFontSlider() const { return m_categoryFont; }
    QSlider *printSlider() const { return m_print; }

private:
    QSlider *m_itemFont = nullptr;
    QSlider *m_categoryFont = nullptr;
    QSlider *m_print = nullptr;
};

// The print slider's stop for a scale and back: 0.8 + k x 2.7 / 14.
double printScaleAt(int stop);
int printStopFor(double scale);
QString printScaleLabel(double scale);

// The colour dialog: the picker and the hex row; Done hands on the colour shown.
class ThemeColorPickerDialog : public QDialog {
    Q_OBJECT
public:
    ThemeColorPickerDialog(const QColor &initial, QWidget *parent = nullptr);
    QColor chosen() const;
    ColorPickerControl *picker() const { return m_picker; }

private:
    ColorPickerControl *m_picker = nullptr;
};

}   // namespace customization
