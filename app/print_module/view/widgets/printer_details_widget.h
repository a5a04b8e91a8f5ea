#pragma once

#include <QWidget>

class PrinterProvider;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class PrintingModeCard;

// One saved printer, addressed by its position in the saved list: its
// summary, copies, test print, roles, categories and deletion.
class PrinterDetailsCard : public QWidget {
    Q_OBJECT

public:
    PrinterDetailsCard(int position, PrinterProvider &provider, QWidget *parent = nullptr);

    // The roles and paper through the printing rules, joined with " | ".
    static QString summaryText(const QString &recordText);
    void onTestPrinter();
    void changeCopies(int delta);
    // Opened without waiting; each closes by itself.
    void openCategories();
    void openConfigure();
    // The confirmation; its "yes" deletes.
    void askDelete();
    void deletePrinter();
    int copies() const;

private:
    QString recordText() const;
    void refresh();

    int m_position;
    PrinterProvider &m_provider;
    QString m_shown;
    bool m_busy = false;
    QLabel *m_title = nullptr;
    QLabel *m_address = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_copies = nullptr;
    QLabel *m_badge = nullptr;
    QToolButton *m_minus = nullptr;
    QPushButton *m_test = nullptr;
};

// The saved printer list with the printing mode above it.
class PrinterDetailsWidget : public QWidget {
    Q_OBJECT

public:
    explicit PrinterDetailsWidget(PrinterProvider &provider, QWidget *parent = nullptr);

private:
    void rebuildCards();
    void refreshMode();

    PrinterProvider &m_provider;
    QVBoxLayout *m_cards = nullptr;
    PrintingModeCard *m_manual = nullptr;
    PrintingModeCard *m_auto = nullptr;
    int m_cardCount = -1;
};
