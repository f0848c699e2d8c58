#pragma once

#include <QPointer>
#include <QWidget>

// Brings a window that may be hidden or minimized up again, in front.
inline void bringToFront(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

// A secondary window that exists at most once: showing it creates it when
// it is not open and otherwise brings the open one to the front. Once the
// window discards itself, the next showing creates it afresh.
template <typename Window> class SingleWindow
{
public:
    explicit SingleWindow(QWidget* owner) : m_owner(owner) {}

    void show()
    {
        // A window that has closed is only discarded when the event loop
        // runs again; until then it is gone for the user, so a new one is
        // made rather than showing the one about to be deleted.
        if (!m_window || !m_window->isVisible())
            m_window = new Window(m_owner);
        bringToFront(m_window);
    }

private:
    QWidget* m_owner;
    QPointer<Window> m_window;
};
