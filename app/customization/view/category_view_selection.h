#pragma once

#include <QFrame>
#include <QWidget>

namespace menu {
enum class MenuType;
}

namespace customization {

class CustomizationProvider;

// The choice of the ordering menu's layout: an option card per layout with
// a drawn mock of it. Choosing one stores it and rebuilds the workspace.
class CategoryViewSelectionScreen : public QWidget {
    Q_OBJECT
public:
    explicit CategoryViewSelectionScreen(CustomizationProvider &provider, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    CustomizationProvider &m_provider;
    QWidget *m_body = nullptr;
    int m_builtNarrow = -1;
};

// The mock of one layout: category chips and item cells as the menu lays them out.
class MenuLayoutPreview : public QFrame {
    Q_OBJECT
public:
    explicit MenuLayoutPreview(menu::MenuType layout, QWidget *parent = nullptr);
};

// The layouts offered on a screen of that kind, in order.
QList<menu::MenuType> offeredLayouts(bool phone);

}   // namespace customization
