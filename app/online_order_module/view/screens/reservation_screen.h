#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class PrinterProvider;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ReservationProvider;

namespace onlineorder {

enum class ReservationSection;
struct TableReservationModel;
class NotFoundWidget;
class ReservationCard;
class ReservationTable;
class ReservationTableModel;

// The heading of the printed list of accepted reservations: the chosen
// day, else the one day they all share, else today.
QString reservationPrintHeading(const QList<TableReservationModel> &printable, std::optional<QDate> selected,
                                const QDate &today);

// The web store's table reservations, by day, with their answers.
class ReservationScreen : public QWidget {
    Q_OBJECT

public:
    explicit ReservationScreen(bool showAppBar = true, QWidget *parent = nullptr);
    // With the holders given; `printer` may be none (the print button then
    // says no printer is there).
    ReservationScreen(ReservationProvider &reservations, PrinterProvider *printer, bool showAppBar,
                      QWidget *parent = nullptr);
    ~ReservationScreen() override;

    // Asked for a day when the date field is tapped (the calendar when empty);
    // none when dismissed.
    std::function<QCoro::Task<std::optional<QDate>>(QDate initial)> askDay;

    QPushButton *sectionButton(ReservationSection section) const;
    QLineEdit *searchField() const { return m_search; }
    QLineEdit *dateField() const { return m_date; }
    QComboBox *statusFilter() const { return m_status; }
    QPushButton *printButton() const { return m_print; }
    ReservationTable *table() const { return m_table; }
    ReservationCard *cards() const { return m_cards; }
    NotFoundWidget *notFound() const { return m_notFound; }
    ReservationTableModel *model() const { return m_model; }
    bool showsLoader() const;
    bool showsNotFound() const;
    bool showsError() const;
    QPushButton *retryButton() const { return m_retry; }
    QString errorText() const;
    bool isNarrow() const { return m_narrow; }

    // What a section button does: select, empty the fields and filters and
    // load the section's list.
    void pressSection(ReservationSection section);
    // Loads the list of the section shown again.
    void reload();
    QCoro::Task<> printAcceptedReservations();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void arrange();
    void updateFromState();
    void updatePrintButton();
    void updateDateIcon();
    void clearDate();
    QCoro::Task<> selectDate();

    ReservationProvider &m_reservations;
    QPointer<PrinterProvider> m_printer;
    bool m_showAppBar;
    bool m_narrow = false;
    bool m_arranged = false;
    std::optional<ReservationSection> m_arrangedSection;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_appBar = nullptr;
    QWidget *m_controls = nullptr;
    QList<QPushButton *> m_sections;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_date = nullptr;
    QAction *m_dateAction = nullptr;
    QComboBox *m_status = nullptr;
    QPushButton *m_print = nullptr;
    QWidget *m_printSpinner = nullptr;
    QStackedWidget *m_list = nullptr;
    QWidget *m_loader = nullptr;
    NotFoundWidget *m_notFound = nullptr;
    QWidget *m_error = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    ReservationTableModel *m_model = nullptr;
    ReservationTable *m_table = nullptr;
    ReservationCard *m_cards = nullptr;
};

}   // namespace onlineorder
