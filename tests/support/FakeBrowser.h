#pragma once
#include "services/Browser.h"

#include <QStringList>

// A browser that logs each step ("create", "visible", "navigate <address>") and fails at the
// step the test names. Step::Exit: the navigation starts, then the launcher ends with a failure.
class FakeBrowser final : public Browser
{
public:
    enum class Step { None, Create, Visible, Navigate, Exit };

    std::unique_ptr<BrowserWindow> create() override
    {
        log << QStringLiteral("create");
        if (failAt == Step::Create)
            return nullptr;
        return std::make_unique<Window>(*this);
    }

    // The addresses sent to browser windows, in order.
    QStringList addresses() const
    {
        QStringList result;
        for (const QString &entry : log)
            if (entry.startsWith(QLatin1String("navigate ")))
                result << entry.mid(9);
        return result;
    }

    Step failAt = Step::None;
    QStringList log;

private:
    class Window final : public BrowserWindow
    {
    public:
        explicit Window(FakeBrowser &browser)
            : m_browser(browser)
        {}
        bool makeVisible() override
        {
            m_browser.log << QStringLiteral("visible");
            return m_browser.failAt != Step::Visible;
        }
        bool navigate(const QString &address, std::function<void()> failedLater) override
        {
            m_browser.log << QStringLiteral("navigate ") + address;
            if (m_browser.failAt == Step::Exit)
                failedLater();
            return m_browser.failAt != Step::Navigate;
        }

    private:
        FakeBrowser &m_browser;
    };
};
