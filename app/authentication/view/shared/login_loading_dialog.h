#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>

class QLabel;

// The "please wait" card shown while a login loads the restaurant's data.
// It grows into view when it opens, has no buttons and ignores Escape and
// taps beside it: the login flow that opened it closes it.
class LoginLoadingDialog : public QDialog {
    Q_OBJECT

public:
    explicit LoginLoadingDialog(QWidget *parent = nullptr);

    // Opens a card over `parent` (the root navigator's window when null).
    static LoginLoadingDialog *showOver(QWidget *parent = nullptr);
    // Closes and deletes the card; nothing when it is already gone.
    static void dismiss(QPointer<LoginLoadingDialog> &dialog);

    QLabel *message() const { return m_message; }
    double scale() const { return m_scale; }
    bool isGrowing() const { return m_grow.state() == QAbstractAnimation::Running; }

    // The largest whole pixel size from 20 down to 12 at which `text` fits
    // on one line of `width` in `font`; 12 when none does.
    static int fittingPixelSize(const QString &text, QFont font, int width);

public slots:
    void reject() override {}

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitMessage();

    QWidget *m_card;
    QLabel *m_message;
    QVariantAnimation m_grow;
    double m_scale = 1.0;
    QPixmap m_snapshot;
};
