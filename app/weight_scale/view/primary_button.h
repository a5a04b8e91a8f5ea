#pragma once

#include <QPushButton>

class ProgressSpinner;

// A full-width, 50-pixel button that runs its action only while enabled and
// not loading; loading shows a white spinner in place of the text.
class PrimaryButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 50;

    explicit PrimaryButton(QWidget *parent = nullptr);

    // "primary" (brand teal) or "danger" (red), as the style names them.
    void setVariant(const char *variant);
    // The text, shown whenever the button is not loading.
    void setLabel(const QString &label);
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }

signals:
    void triggered();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ProgressSpinner *m_spinner;
    QString m_text;
    bool m_loading = false;
};
