#pragma once

#include <QObject>
#include <QString>

namespace manageitem {

// The text of one field of the item form, held by the form state so that it
// outlives the widgets that show it (a section that is rebuilt, the price
// block swapped for the variant summary and back).
class FormText : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QString &text() const { return m_text; }
    QString trimmed() const { return m_text.trimmed(); }
    // Notifies only on a change.
    void setText(const QString &text);

signals:
    void textChanged(const QString &text);

private:
    QString m_text;
};

}   // namespace manageitem
