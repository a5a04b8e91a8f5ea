#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class BusyButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class ProgressSpinner;
class QLineEdit;
class QPlainTextEdit;
class QStackedLayout;
class QVBoxLayout;
class ToggleSwitch;

// The controls every page of the link page editor shares.
namespace biolink {

inline const QColor kBrandTeal(0x0A, 0xA8, 0x9E);
inline const QColor kDeleteRed(0xE5, 0x39, 0x35);

// A filled button 35 high in `colour`; while busy a white spinner in place
// of the label. Without an action it is disabled.
BusyButton *filledButton(const QString &label, const QColor &colour, std::function<void()> onTap, QWidget *parent,
                         const QString &icon = QString());
// An outlined button 35 high, black on white.
QPushButton *outlineButton(const QString &label, std::function<void()> onTap, QWidget *parent,
                           const QString &icon = QString());
// The round edit (near white) and delete (red) buttons, 30 across.
QPushButton *editButton(std::function<void()> onTap, QWidget *parent);
QPushButton *deleteButton(std::function<void()> onTap, QWidget *parent);
// A bold title.
QWidget *heading(const QString &text, QWidget *parent, int size = 18);
QFrame *divider(QWidget *parent, bool vertical = false);

// A captioned field of one or more lines; the hint reads "Enter " and the
// caption unless one is given.
class BioLinkCustomTextfield : public QWidget {
public:
    BioLinkCustomTextfield(const QString &label, int lines, QWidget *parent, const QString &hint = QString(),
                           bool numeric = false);
    QString text() const;
    void setText(const QString &text);
    void setReadOnly(bool readOnly, std::function<void()> onTap = {});
    QLineEdit *line() const { return m_line; }
    QPlainTextEdit *area() const { return m_area; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_area = nullptr;
    std::function<void()> m_onTap;
};

// An on/off switch in brand teal, or a spinner while its change is sent.
class BioLinkStatusSwitch : public QWidget {
public:
    explicit BioLinkStatusSwitch(QWidget *parent);
    void set(bool on, bool busy);
    void onChange(std::function<void(bool)> change) { m_change = std::move(change); }
    ToggleSwitch *toggle() const { return m_toggle; }

private:
    QStackedLayout *m_stack;
    ToggleSwitch *m_toggle;
    ProgressSpinner *m_spinner;
    std::function<void(bool)> m_change;
};

// A white dialog of at most `width` with a title row and a close button.
class BioLinkDialog : public QDialog {
public:
    BioLinkDialog(const QString &title, int width, QWidget *parent);
    QVBoxLayout *body() const { return m_body; }
    QPushButton *closeButton() const { return m_close; }
    // A tap outside closes it (a dialog that must finish its work says no).
    void setClosesOutside(bool closes) { m_closesOutside = closes; }
    bool closesOutside() const { return m_closesOutside; }

private:
    QVBoxLayout *m_body;
    QPushButton *m_close;
    bool m_closesOutside = true;
};

// The question before a deletion: cancel closes with false; delete runs the
// action (busy meanwhile) and then closes with true.
class BioLinkDeleteConfirmDialog : public QDialog {
public:
    BioLinkDeleteConfirmDialog(const QString &title, const QString &message, std::function<QCoro::Task<>()> confirm,
                               QWidget *parent);
    void setBusy(bool busy);
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const;

private:
    QPushButton *m_cancel;
    BusyButton *m_confirm;
    std::function<QCoro::Task<>()> m_confirmAction;
};

// A column of rows that a row's handle drags to another place; the drop
// reports (from, to) with `to` counted after the row was taken out.
class BioLinkReorderColumn : public QWidget {
public:
    explicit BioLinkReorderColumn(QWidget *parent);
    // Takes the rows; `handles[i]` starts a drag of row i.
    void setRows(const QList<QWidget *> &rows, const QList<QWidget *> &handles);
    void onMove(std::function<void(int from, int to)> move) { m_move = std::move(move); }
    int rowCount() const { return int(m_rows.size()); }
    // The place a drop at `y` (in this widget) puts row `from`.
    int targetFor(int from, int y) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_column;
    QList<QWidget *> m_rows;
    QList<QWidget *> m_handles;
    int m_dragging = -1;
    std::function<void(int, int)> m_move;
};

// Opens `dialog` modally and deletes it once closed.
void openDialog(QDialog *dialog);

// `inner` in a frameless scroll area that resizes it.
QScrollArea *scrollingArea(QWidget *inner, QWidget *parent);
// A picture (if any) over a centred text, between stretches: a list with nothing in it.
void addEmptyState(QVBoxLayout *layout, const QString &picture, int size, const QString &text, QWidget *parent);
// A grey pill of text.
QLabel *chip(const QString &text, QWidget *parent);
// A round badge with the first letter of `name` (trimmed), else `fallback`.
QLabel *avatar(const QString &name, const QString &fallback, QWidget *parent);
// The first row of a table: each title over its column, with its flex share.
void addTableHeader(QGridLayout *grid, const QStringList &titles, const QList<int> &flex, QWidget *parent);

// A card of a narrow list: a frame named `objectName` with a light border and round corners.
QFrame *outlinedCard(const QString &objectName, QWidget *parent);
// A card's edit (outlined) and delete (red) buttons, side by side.
QHBoxLayout *cardButtons(const QString &editLabel, const QString &deleteLabel, std::function<void()> edit,
                         std::function<void()> remove, QWidget *parent);
// A table row's action cell: edit, `status` and delete, centred at (row, column).
void addActionCell(QGridLayout *grid, int row, int column, std::function<void()> edit, QWidget *status,
                   std::function<void()> remove, QWidget *parent);

// A list row's status switch; a flip runs `start` with the new status (1 on, 0 off).
template<typename Start>
BioLinkStatusSwitch *statusSwitch(bool on, bool busy, Start start, QWidget *parent)
{
    auto *status = new BioLinkStatusSwitch(parent);
    status->set(on, busy);
    status->onChange([start = std::move(start)](bool now) { [[maybe_unused]] auto switching = start(now ? 1 : 0); });
    return status;
}

// A screen of its own for a narrow window: an app bar titled `title` over
// `column`, where the rest of the screen goes.
struct AppBarScreen {
    QWidget *screen;
    QVBoxLayout *column;
};
AppBarScreen appBarScreen(const QString &title, const QString &objectName = QString());

// Builds a form on `parent`; its saving calls `saved`.
using FormMaker = std::function<QWidget *(QWidget *parent, std::function<void()> saved)>;
// A form on a narrow window: pushed on its own screen under an app bar, with
// a margin; a save goes back.
void pushFormScreen(const QString &title, const QString &objectName, const FormMaker &makeForm);
// A form in a dialog; a save closes it. The caller opens it.
BioLinkDialog *formDialog(const QString &title, int width, const QString &objectName, QWidget *parent,
                          const FormMaker &makeForm);

// Asks before a deletion; the dialog is busy while `busy` of `holder` says so.
template<typename Holder>
void confirmDelete(QWidget *context, const QString &title, const QString &message, Holder &holder,
                   bool (Holder::*busy)() const, std::function<QCoro::Task<>()> action)
{
    auto *dialog = new BioLinkDeleteConfirmDialog(title, message, std::move(action), context);
    QObject::connect(&holder, &Holder::changed, dialog, [&holder, busy, dialog] { dialog->setBusy((holder.*busy)()); });
    openDialog(dialog);
}

}   // namespace biolink
