#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class PrinterProvider;
class QLineEdit;
class StarPrinterHelper;
class QComboBox;
class QPushButton;
class QLabel;

// The form that adds one printer: brand, connection type, the printer
// (found or typed), label, paper and roles. Its values live in the
// provider; the three text fields belong to the setup screen.
class PrinterConfigureWidget : public QWidget {
    Q_OBJECT

public:
    PrinterConfigureWidget(QLineEdit *ipController, QLineEdit *portController, QLineEdit *labelNameController,
                           StarPrinterHelper &starPrinterHelper, PrinterProvider &provider, QWidget *parent = nullptr);

    bool canAdd() const;
    QCoro::Task<> onAddPrinterPressed();
    // Opens the discovery dialog and, for a network printer, takes the
    // chosen address into the IP field once it closes.
    QCoro::Task<> openSelector();

private:
    void refresh();
    void chooseType(const QString &type);
    QCoro::Task<bool> connectToHardware(QString address);
    // Asked when a network printer does not answer; true saves it anyway.
    QCoro::Task<bool> askSaveAnyway(QString address);

    PrinterProvider &m_provider;
    StarPrinterHelper &m_star;
    QLineEdit *m_ip;
    QLineEdit *m_port;
    QLineEdit *m_label;
    QComboBox *m_brand = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_selectorCaption = nullptr;
    QPushButton *m_selector = nullptr;
    QWidget *m_ipRow = nullptr;
    QList<QPushButton *> m_paper;
    QList<QPushButton *> m_roles;
    QPushButton *m_add = nullptr;
};
