#pragma once

#include <QWidget>

#include <functional>

class AuthSplitLayout;

// A screen that is one form in the split frame, edge to edge; the form turns
// compact on phones. Each screen keeps its own class so that it can be told
// apart.
class AuthFramedScreen : public QWidget {
public:
    AuthSplitLayout *frame() const { return m_frame; }

protected:
    // Takes ownership of `form`.
    AuthFramedScreen(const QString &objectName, QWidget *form, std::function<void(bool)> setCompact, QWidget *parent);

private:
    AuthSplitLayout *m_frame;
};

template<typename Form>
class AuthFormScreen : public AuthFramedScreen {
public:
    Form *form() const { return m_form; }

protected:
    AuthFormScreen(const QString &objectName, Form *form, QWidget *parent)
        : AuthFramedScreen(
            objectName, form, [form](bool compact) { form->setCompact(compact); }, parent),
          m_form(form)
    {
    }

private:
    Form *m_form;
};
