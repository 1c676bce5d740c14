#pragma once

#include <QString>

#include <functional>

class QShortcut;
class QWidget;

// The accelerator of a caption (an "&" before a letter): a shortcut of the owner's window that
// runs `pressed` while the owner is enabled and visible. A caption without one removes it.
class CaptionAccelerator {
public:
    CaptionAccelerator(QWidget *owner, std::function<void()> pressed) : owner_(owner), pressed_(std::move(pressed)) {}
    CaptionAccelerator(const CaptionAccelerator &) = delete;
    CaptionAccelerator &operator=(const CaptionAccelerator &) = delete;

    void SetCaption(const QString &caption);

private:
    QWidget *owner_;
    std::function<void()> pressed_;
    QShortcut *shortcut_ = nullptr;   // a child of the owner
};
