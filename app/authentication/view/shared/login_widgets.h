#pragma once

#include "shared/controls/busy_button.h"
#include "shared/theme/app_text_styles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class ProgressSpinner;
class QDialog;
class QHBoxLayout;
class QIcon;
class QToolButton;
class QVBoxLayout;

namespace loginview {

// A labelled text field with its error line; a password field has an eye
// button at its end.
class LabeledField : public QWidget {
    Q_OBJECT

public:
    LabeledField(const QString &label, const QString &hint, bool password, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QLabel *label() const { return m_label; }
    QLabel *errorLabel() const { return m_error; }
    QToolButton *eyeButton() const { return m_eye; }
    QString text() const { return m_edit->text(); }

    // Empty clears the error.
    void setError(const QString &error);
    QString error() const;
    // Shows or hides a password's text and sets the eye to match.
    void setTextVisible(bool visible);

signals:
    void eyeClicked();

private:
    QLabel *m_label;
    QLineEdit *m_edit;
    QToolButton *m_eye = nullptr;
    QLabel *m_error;
};

// The eye of a password field: open in the brand colour while the text is
// shown, crossed out in grey while it is hidden.
QIcon visibilityIcon(bool shown);

// The product logo at a size.
QLabel *logoLabel(int width, int height, QWidget *parent);
// A label with a style, centred, wrapping.
QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent,
                    Qt::Alignment alignment = Qt::AlignCenter);
// An SVG asset as a fixed-size picture.
QLabel *svgLabel(const QString &asset, int width, int height, QWidget *parent);

// The body of the sign-in dialogs: modal, 300 to 450 wide, content that
// scrolls when the window is low. Returns the content's column.
QVBoxLayout *dialogColumn(QDialog *dialog);
// As tall as the dialog's content, but no taller than the window it opens
// over (the content scrolls then). For showEvent().
void fitDialogToContent(QDialog *dialog);
// The close control at the top right of `column`; it rejects the dialog.
QToolButton *addDialogCloseButton(QDialog *dialog, QVBoxLayout *column);

// The Back and Login buttons that end a sign-in form, side by side in `row`:
// Back runs `back`, Login runs `submit`.
struct FormButtons {
    QPushButton *back;
    BusyButton *login;
    QHBoxLayout *row;
};
FormButtons backAndLoginButtons(QWidget *form, std::function<void()> back, std::function<void()> submit);

// The e-mail check of the sign-in forms: an at sign and a dot.
bool looksLikeEmail(const QString &text);

// The toast text of an action that needs the back end while offline.
QString noConnectionText();

}   // namespace loginview
