#pragma once

#include <QByteArray>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// The laid-out bill of a demo order on screen, with a "Print Bill" action
// that prints it for real and closes the preview.
class BillPreviewDialog : public QDialog {
    Q_OBJECT

public:
    BillPreviewDialog(QByteArray pdf, std::function<void()> onPrint, QWidget *parent = nullptr);

    // Opens the preview without waiting for it, over the dialog that takes
    // input (else the main window) and modal to it; before there is a main
    // window, nothing.
    static void present(QByteArray pdf, std::function<void()> onPrint);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    QPushButton *printButton() const { return m_print; }
    int pageCount() const { return m_pageCount; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void renderPages();
    void placePrintButton();

    QByteArray m_pdf;
    std::function<void()> m_onPrint;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pages = nullptr;
    QPushButton *m_print = nullptr;
    double m_zoom = 1;
    int m_pageCount = 0;
};
