#pragma once

#include "shared/controls/busy_button.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;

namespace profile {

// The top of one of the editor's screens: `screen` painted white, a column
// without margins or spacing, and both app bars titled `title` (the admin one
// closes the screen); the screen shows the one its width fits.
struct ProfileScreenTop {
    QVBoxLayout *column;
    QWidget *adminBar;
    QWidget *mobileBar;
};
ProfileScreenTop addProfileScreenTop(QWidget *screen, const QString &title);

// An upload area: a box named `objectName` on `background` with a dashed
// grey border rounded by `radius`.
QWidget *dashedBox(QWidget *parent, const QString &objectName, const QString &background, int radius = 12);
// A centred picture `size` across, as an upload area shows over its text.
QLabel *centredPicture(const QString &path, int size, QWidget *parent);

// The editor's filled button: 40 high, the accent colour, a spinner in place
// of its label while busy (taking no taps then).
class ProfileCustomButton : public BusyButton {
    Q_OBJECT

public:
    explicit ProfileCustomButton(const QString &label, QWidget *parent = nullptr);
};

// A caption (with " *" when required) over a line field whose hint is
// "Enter <label>". Checked only when the page's form validates it.
class ProfileCustomInputField : public QWidget {
    Q_OBJECT

public:
    using Validator = std::function<std::optional<QString>(const QString &)>;

    ProfileCustomInputField(const QString &label, bool isRequired, QWidget *parent = nullptr);

    void setShowLabel(bool show);
    void setReadOnly(bool readOnly);
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    QString text() const;
    void setText(const QString &text);
    QLineEdit *field() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }

    // Runs the check and shows its message below the field; the message or none.
    std::optional<QString> validate();

private:
    QString m_label;
    bool m_isRequired;
    Validator m_validator;
    QLabel *m_caption;
    QLineEdit *m_field;
    QLabel *m_error;
};

// A section's caption: the title, " *" when required; 13, medium, black.
QLabel *sectionCaption(const QString &title, bool isRequired, QWidget *parent);

// Two parts side by side with equal widths on a wide window, one under the
// other on a narrow one; re-laid out by calling it again.
void placeResponsiveRow(QBoxLayout *row, bool narrow);

// A page's Save: the full width on a narrow window, `share` of the window's
// width (at least `minimum`) on a wide one.
void fitSaveButton(QWidget *button, bool narrow, double share, int minimum = 120);

// The platform's file picker restricted to `extensions`: the chosen paths
// (one at most unless `several`); empty when cancelled.
QCoro::Task<QStringList> pickFiles(QStringList extensions, QString label, bool several);

// The phone field's country: `code` (the record's or the one chosen), else
// the shop's country code, else "IN"; a dial code ("+91") becomes its
// two-letter code through the dial-code table ("IN" when it has none).
QString phoneCountry(const std::optional<QString> &code);

// A page's scrolling body: a column with `margin` around and `spacing`
// between entries, inside a frameless scroll area that is the page's only child.
QBoxLayout *scrollingColumn(QWidget *page, int margin, int spacing);

// Whether the window holding `widget` is narrower than 600.
bool isNarrow(const QWidget *widget);

}   // namespace profile
