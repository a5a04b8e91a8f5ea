#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPoint>

class QFrame;
class QToolButton;

namespace managetable {

class AddServiceProvider;

// A movable card over the editor page: the page stays visible behind the
// dimmed backdrop, but taps beside the card reach neither the page nor close
// the card. Its header's handle drags it (without bounds); its close button
// resets the add and edit fields first.
class FloatingModal : public QDialog {
    Q_OBJECT

public:
    static constexpr QPoint kStart{20, 50};

    FloatingModal(QWidget *child, const QString &title, double width, AddServiceProvider &holder,
                  QWidget *parent = nullptr);

    QPoint position() const { return m_position; }
    // Moves the card by a drag's movement.
    void dragBy(QPoint delta);
    QFrame *card() const { return m_card; }
    QWidget *dragHandle() const { return m_handle; }
    QToolButton *closeButton() const { return m_close; }

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cover();

    AddServiceProvider &m_holder;
    QPoint m_position = kStart;
    QFrame *m_card = nullptr;
    QWidget *m_handle = nullptr;
    QToolButton *m_close = nullptr;
    QPoint m_dragFrom;
};

// Opens the floating modal over `context`'s window; completes when it closes.
QCoro::Task<> showFloatingModal(QWidget *context, QWidget *child, QString title, double width,
                                AddServiceProvider &holder);

}   // namespace managetable
