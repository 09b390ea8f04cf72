#pragma once
// Windows other than the main window exist at most once and only while loaded. Reading a control
// of a window that is not loaded loads it hidden, running its load handler; showing an unloaded
// window loads it anew; unloading discards it with everything its controls held.
#include <QPointer>
#include <QWidget>

#include <functional>

class LoadableWindow : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The window's load handler, run once each time it is loaded.
    virtual void Form_Load() {}

    // Closes the window and discards it; the next use loads a new one.
    void unload();

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_unloading = false;
};

template<typename Window> class LoadOnDemand
{
public:
    using Factory = std::function<Window *()>;

    explicit LoadOnDemand(Factory factory)
        : m_factory(std::move(factory))
    {}
    ~LoadOnDemand() { delete m_window; }
    LoadOnDemand(const LoadOnDemand &) = delete;
    LoadOnDemand &operator=(const LoadOnDemand &) = delete;

    bool isLoaded() const { return !m_window.isNull(); }

    // The loaded window, loading it hidden first when it is not loaded.
    Window &loaded()
    {
        if (!m_window) {
            m_window = m_factory();
            Window *window = m_window;
            QObject::connect(window, &LoadableWindow::unloaded, window,
                             [this] { m_window = nullptr; });
            window->Form_Load();
        }
        return *m_window;
    }

    // Shows the window modeless, loading it when needed, and brings it to the front.
    void show()
    {
        Window &window = loaded();
        window.show();
        window.raise();
        window.activateWindow();
    }

private:
    Factory m_factory;
    QPointer<Window> m_window;
};
