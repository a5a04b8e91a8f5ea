#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class PrinterProvider;
class QGridLayout;
class QLabel;

// What bills and kitchen tickets carry: one tile per print-content
// preference, laid out in equal columns that follow the window width.
class PrinterCustomizationSettings : public QWidget {
    Q_OBJECT

public:
    // `openFonts` shows the print font selection; unset, the tile does nothing.
    explicit PrinterCustomizationSettings(PrinterProvider &provider, std::function<void()> openFonts = {},
                                          QWidget *parent = nullptr);
    ~PrinterCustomizationSettings() override;

    // Lays the tiles out again for the current shop mode, login and country.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Section {
        QLabel *header = nullptr;
        QWidget *grid = nullptr;
        QList<int> tiles;
    };
    void relayout();

    PrinterProvider &m_provider;
    QList<QWidget *> m_tiles;
    QList<Section> m_sections;
    int m_perRow = 0;
};
