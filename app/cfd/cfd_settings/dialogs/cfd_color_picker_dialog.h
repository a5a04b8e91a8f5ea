#pragma once

#include <QColor>
#include <QDialog>

class ColorPickerControl;
class QPushButton;

namespace cfd {

class CfdSettingsController;

// The theme colour dialog: the picker control, Cancel and Done. Done gives
// the working colour as "#RRGGBB" in upper case; the alpha is dropped.
class CfdColorPickerDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 650;

    explicit CfdColorPickerDialog(const QColor &start, QWidget *parent = nullptr);

    QColor workingColor() const { return m_working; }
    ColorPickerControl *picker() const { return m_picker; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void chosen(const QString &hex);

private:
    QColor m_working;
    ColorPickerControl *m_picker = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Opens the dialog over `host`'s window; Done stores the colour in the
// holder, Cancel and a tap outside store nothing.
CfdColorPickerDialog *showCfdColorPicker(QWidget *host, const QColor &color, CfdSettingsController &controller);

}   // namespace cfd
