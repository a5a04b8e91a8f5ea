#pragma once

#include <QWidget>

#include <memory>

class PrinterProvider;
class PrinterConfigureWidget;
class PrinterDetailsWidget;
class QLineEdit;
class QStackedLayout;
class StarPrinterHelper;

// The printer setup screen: the saved printers beside the add form, or one
// of the two at a time on a phone. It owns the form's three text fields and
// the Star helper of the form's connection check.
class PrinterPageThermal : public QWidget {
    Q_OBJECT

public:
    explicit PrinterPageThermal(PrinterProvider &provider, QWidget *parent = nullptr);
    ~PrinterPageThermal() override;

    PrinterConfigureWidget *form() const { return m_form; }
    PrinterDetailsWidget *details() const { return m_details; }
    QLineEdit *labelField() const { return m_label; }
    QLineEdit *ipField() const { return m_ip; }
    QLineEdit *portField() const { return m_port; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void goBack();

    PrinterProvider &m_provider;
    std::unique_ptr<StarPrinterHelper> m_star;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_ip = nullptr;
    QLineEdit *m_port = nullptr;
    PrinterDetailsWidget *m_details = nullptr;
    PrinterConfigureWidget *m_form = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_phoneBar = nullptr;
    QWidget *m_wideBar = nullptr;
    QWidget *m_addAction = nullptr;
    bool m_phone = false;
};
