#pragma once

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace profile {

class ProfileProvider;

// What every page of the editor shares: the shared loader in place of its
// content while `loading` says so, its first read after the first frame,
// and a rebuild of its looks on every change of the state holder.
class ProfilePageFrame : public QWidget {
    Q_OBJECT

public:
    ProfilePageFrame(ProfileProvider &provider, QWidget *parent);

    ProfileProvider &provider() const { return m_provider; }
    // The content shown when not loading (the page fills it).
    QWidget *content() const { return m_content; }
    bool isLoaderShown() const;

protected:
    // Set by the page: whether the loader stands in, the first read, what
    // follows a change of the state holder.
    std::function<bool()> loading;
    std::function<void()> firstRead;
    std::function<void()> refresh;

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The window became narrow or wide.
    virtual void narrowChanged(bool narrow) { Q_UNUSED(narrow); }
    bool narrow() const { return m_narrow; }
    void refreshPage();

private:
    ProfileProvider &m_provider;
    QStackedLayout *m_pages;
    QWidget *m_content;
    QWidget *m_loader;
    bool m_started = false;
    bool m_narrow = false;
    bool m_laidOut = false;
};

}   // namespace profile
