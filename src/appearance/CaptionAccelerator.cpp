/*
 * Turns a caption's mnemonic into a shortcut, created at the first caption that has one and given
 * a new key by later ones.
 */
#include "appearance/CaptionAccelerator.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void CaptionAccelerator::SetCaption(const QString &caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    // An escaped "&&" yields no key either.
    if (key.isEmpty()) {
        delete shortcut_;
        shortcut_ = nullptr;
        return;
    }
    if (!shortcut_) {
        shortcut_ = new QShortcut(owner_);
        QObject::connect(shortcut_, &QShortcut::activated, owner_, [this] {
            if (owner_->isEnabled() && owner_->isVisible())
                pressed_();
        });
    }
    shortcut_->setKey(key);
}
