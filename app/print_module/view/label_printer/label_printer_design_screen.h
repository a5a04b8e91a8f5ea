#pragma once

#include <QWidget>

class PrinterProvider;
class QBoxLayout;
class QLineEdit;

namespace labeldesign {
// Columns of the content-field grid and of the typography inputs.
int contentFieldColumns(double width);
int typographyColumns(double width);
}   // namespace labeldesign

// Edits the shared sticker-label design; every edit shows in the preview at
// once, Save stores it and Test Print stores it and prints the sample.
class LabelPrinterDesignScreen : public QWidget {
    Q_OBJECT

public:
    explicit LabelPrinterDesignScreen(PrinterProvider &provider, QWidget *parent = nullptr);
    ~LabelPrinterDesignScreen() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void relayout();

    PrinterProvider &m_provider;
    QWidget *m_customInputs = nullptr;
    QWidget *m_sizeCards = nullptr;
    QWidget *m_fieldGrid = nullptr;
    QWidget *m_typography = nullptr;
    QWidget *m_preview = nullptr;
    QWidget *m_phonePreview = nullptr;
    QBoxLayout *m_body = nullptr;
    QBoxLayout *m_buttons = nullptr;
    int m_fieldColumns = 0;
    int m_typeColumns = 0;
    bool m_phone = false;
};
