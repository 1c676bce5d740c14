#pragma once

// Answers every program message box that opens during a test with No and keeps its text.

#include "ui/common/uMessageBox.h"

#include <QApplication>
#include <QStringList>
#include <QTextBrowser>
#include <QTimer>

class MessageBoxAnswers {
public:
    MessageBoxAnswers()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<TFormMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->LabelMessageW->toPlainText();
                box->done(MessageResultNo);
            }
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};
