#pragma once

#include <QLineEdit>

#include <functional>

// The search field of the boards and lists: one line, 45 high, a teal search
// icon in front, grey outline that turns teal on focus. It filters nothing
// itself: the holder's callback gets the text after each keystroke. A hint
// wider than the field (a phone's half-width field) is set smaller, down to
// a readable size, rather than cut.
class CustomSearchField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kSmallestHintPixels = 11;

    CustomSearchField(const QString &hintText, std::function<void(const QString &)> onChanged,
                      QWidget *parent = nullptr);

    // The width the hint is drawn in: inside the frame, after the icon.
    int hintRoom() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHint();

    int m_fullPixels = 16;
};
