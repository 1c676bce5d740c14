/*
 * Builds small groups of widgets, puts them into a layout the caller supplies and connects their
 * clicks to the caller's functions. Nothing is kept here: the returned pointers and the object
 * names are how an editor reaches the widgets later.
 */
#include "mameopts/MameEditorParts.h"

#include "app/SmallDialogs.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TEditEx.h"
#include "appearance/TSpeedButtonEx.h"
#include "mameopts/MameOptionsState.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

QList<TSpeedButtonEx *> AddPageButtons(QHBoxLayout *row, const QList<const char *> &names, const QList<const char *> &captions,
                                       QObject *context, const std::function<void(int page)> &show)
{
    QList<TSpeedButtonEx *> buttons;
    // Stops at the end of the shorter list, so a caption without a name gets no button.
    for (int i = 0; i < captions.size() && i < names.size(); ++i) {
        auto *button = new TSpeedButtonEx;
        button->SetCaption(QString::fromLatin1(captions[i]));
        button->setObjectName(QString::fromLatin1(names[i]));
        button->SetGroupIndex(1);
        // The lambda holds its own copies of show and i, as both are gone when the click comes.
        // Button 0 asks for page 1. The connection ends when context is destroyed.
        QObject::connect(button, &TSpeedButtonEx::clicked, context, [show, i] { show(i + 1); });
        row->addWidget(button);
        buttons << button;
    }
    // The test is needed because first() must not be called on an empty list. show is not called
    // here.
    if (!buttons.isEmpty())
        buttons.first()->SetDown(true);
    FitPageButtons(buttons, 28);
    return buttons;
}

void FitPageButtons(const QList<TSpeedButtonEx *> &buttons, int height)
{
    for (TSpeedButtonEx *button : buttons) {
        button->setFixedHeight(height);
        // The height doubles as side margin: at height 28 a caption 60 pixels wide gives a minimum
        // width of 88.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->Caption()) + height);
    }
}

// click must hold a function, since calling an empty std::function throws.
TBitBtnEx *AddBottomButton(QHBoxLayout *row, const char *name, const char *caption, QObject *context, std::function<void()> click)
{
    auto *button = new TBitBtnEx;
    button->setText(QString::fromLatin1(caption));
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, context, [click = std::move(click)] { click(); });
    row->addWidget(button);
    return button;
}

TEditEx *AddFolderEdit(QVBoxLayout *column, const QString &name, const QString &caption, int mode)
{
    auto *group = new QGroupBox(caption);
    group->setObjectName(name + QStringLiteral("GroupBox"));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(3);
    auto *row = new QHBoxLayout;
    row->setSpacing(3);
    auto *edit = new TEditEx;
    edit->setObjectName(name);
    edit->setToolTip(caption);
    auto *select = new TBitBtnEx;
    select->setText(QStringLiteral("Select"));
    select->setObjectName(name + QStringLiteral("ButtonSelect"));
    select->setFixedWidth(70);
    // The edit is the connection's context, so the pointer in the lambda is not used after the
    // edit is destroyed. An empty answer from the folder dialog leaves the text as it was.
    QObject::connect(select, &QPushButton::clicked, edit, [edit, caption, mode] {
        const QString folder = SelectFolderPath(caption, false);
        if (!folder.isEmpty())
            edit->setText(PutFolderIntoText(edit->text(), folder, mode));
    });
    // The stretch of 1 gives spare width to the edit, while the button stays at 70 pixels.
    row->addWidget(edit, 1);
    row->addWidget(select);
    layout->addLayout(row);
    column->addWidget(group);
    return edit;
}
