#pragma once
// A web browser driven one window at a time: create a new one, make it visible, tell it where to
// go. Each step can fail; the caller stops at the first failure. A window once created is never
// reused: every address gets a new one.
#include <QString>

#include <functional>
#include <memory>

class BrowserWindow
{
public:
    virtual ~BrowserWindow() = default;
    virtual bool makeVisible() = 0;
    // False when the navigation could not be started; failedLater() runs if it fails after that.
    virtual bool navigate(const QString &address, std::function<void()> failedLater) = 0;
};

class Browser
{
public:
    virtual ~Browser() = default;
    // A new browser window, or null when there is no browser to create one with.
    virtual std::unique_ptr<BrowserWindow> create() = 0;
};
