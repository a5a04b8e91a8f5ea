#pragma once

#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

// Pieces and rules the end-of-day panels and the closing form share.
namespace endday {

// An amount text of the records or the preferences read as a number; 0 when
// it does not read as one.
double amountOf(const QString &text);
double amountOf(const std::optional<QString> &text);

// A bordered white box ("panel" look).
QFrame *panelFrame(QWidget *parent);
// A panel's heading.
QLabel *panelTitle(const QString &text, QWidget *parent);
// A label in the brand teal, optionally bold.
QLabel *tealLabel(const QString &text, bool bold, QWidget *parent);
QLabel *boldLabel(const QString &text, QWidget *parent);
// An amount field that holds only digits with at most one decimal point.
QLineEdit *amountField(QWidget *parent);

}   // namespace endday
