#pragma once

#include "local_database_source/models/order_deal_model.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

// Types a quantity of at most four digits; an empty field means 0.
class ManualQuantityDialog : public QDialog {
    Q_OBJECT

public:
    explicit ManualQuantityDialog(int quantity, QWidget *parent = nullptr);
    // Opens the dialog: the typed quantity, or none when cancelled or dismissed.
    static QCoro::Task<std::optional<int>> show(QWidget *parent, int quantity);

    QLineEdit *field() const { return m_field; }
    std::optional<int> chosen() const { return m_chosen; }
    void submit();

private:
    QLineEdit *m_field;
    std::optional<int> m_chosen;
};

// Edits the note of one cart line; "Save Note" hands the trimmed text on.
class ItemNoteDialog : public QDialog {
    Q_OBJECT

public:
    ItemNoteDialog(const QString &note, std::function<void(const QString &)> onSave, QWidget *parent = nullptr);
    // Opens the dialog: the saved note, or none when cancelled.
    static QCoro::Task<std::optional<QString>> ask(QWidget *parent, QString note);

    QPlainTextEdit *field() const { return m_field; }
    void save();

private:
    QPlainTextEdit *m_field;
    std::function<void(const QString &)> m_onSave;
};

// The chosen items of a deal on a placed ticket; shows only.
class DealInfoDialog : public QDialog {
    Q_OBJECT

public:
    explicit DealInfoDialog(const orders::OrderDealModel &deal, QWidget *parent = nullptr);
    static void show(QWidget *parent, const orders::OrderDealModel &deal);

    // Per item: the first line, then its "• " entries.
    QStringList shownTexts() const { return m_texts; }

private:
    QStringList m_texts;
};
