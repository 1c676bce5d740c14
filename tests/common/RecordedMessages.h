#pragma once

// Keeps the messages and busy notices that logic reports while it lives, instead of showing them,
// and answers each message with `answer`. The reporters in place before come back afterwards.

#include "core/UserMessages.h"

#include <QList>
#include <QStringList>

#include <utility>

class RecordedMessages {
public:
    explicit RecordedMessages(int answerWith = MessageResultYes) : answer(answerWith)
    {
        savedReporter_ = SetUserMessageReporter([this](const UserMessage &message) {
            messages << message;
            return answer;
        });
        savedBusy_ = SetBusyNoticeHooks({[this](const QString &title, const QString &message, bool force) {
                                             notices << title + "|" + message + (force ? "|force" : "");
                                         },
                                         [this] { notices << "close"; }});
    }
    ~RecordedMessages()
    {
        SetUserMessageReporter(std::move(savedReporter_));
        SetBusyNoticeHooks(std::move(savedBusy_));
    }
    RecordedMessages(const RecordedMessages &) = delete;
    RecordedMessages &operator=(const RecordedMessages &) = delete;

    // The body as the user reads it, without attributes.
    static QString Text(const UserMessage &message)
    {
        QString text;
        for (const MessageTextRun &run : message.Runs)
            text += run.Text;
        return text + message.ExtraText;
    }
    // The same with every run that has a colour or a style marked: "{3b:name}" is a run in palette
    // slot 3, bold (b bold, i italic, u underline, s struck out); "{i:note}" an italic one in the
    // body's colour.
    static QString Marked(const UserMessage &message)
    {
        QString text;
        for (const MessageTextRun &run : message.Runs) {
            QString marks = run.PaletteSlot == MessageColorBody ? QString() : QString::number(run.PaletteSlot);
            const char *letters = "bius";
            for (int bit = 0; bit < 4; ++bit)
                if (run.Style & (1 << bit))
                    marks += QLatin1Char(letters[bit]);
            text += marks.isEmpty() ? run.Text : "{" + marks + ":" + run.Text + "}";
        }
        return text + message.ExtraText;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const UserMessage &message : messages)
            texts << Text(message);
        return texts;
    }

    int answer;
    QList<UserMessage> messages;
    QStringList notices;   // "title|message[|force]" for each shown notice, "close" for each close

private:
    UserMessageReporter savedReporter_;
    BusyNoticeHooks savedBusy_;
};
