#pragma once

#include <QLineEdit>

namespace cfd {

// A one-line outlined text field showing its hint while empty. It reports
// nothing: its owner reads the text when it saves.
class CfdTextField : public QLineEdit {
    Q_OBJECT

public:
    // `input`: the keyboard asked for, e.g. Qt::ImhUrlCharactersOnly for links.
    CfdTextField(const QString &text, const QString &hint, Qt::InputMethodHints input = Qt::ImhNone,
                 QWidget *parent = nullptr);
};

}   // namespace cfd
