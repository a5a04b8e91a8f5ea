#pragma once

#include <QLineEdit>

#include <functional>

// The search field of the boards and lists: one line, 45 high, a teal search
// icon in front, grey outline that turns teal on focus. It filters nothing
// itself: the holder's callback gets the text after each keystroke.
class CustomSearchField : public QLineEdit {
    Q_OBJECT

public:
    CustomSearchField(const QString &hintText, std::function<void(const QString &)> onChanged,
                      QWidget *parent = nullptr);
};
