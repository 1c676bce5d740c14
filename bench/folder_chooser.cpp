// The folder chooser on a large tree: the time from the request until its tree has painted, the
// window thread's time for each key of a typed path and for the tree to follow it, and how late
// the window thread answers while a folder the tree shows changes all the time (a busy /tmp).
// The chooser opens in a folder beside 3,000 others; the typed path passes through five folders
// inside the chooser's root, so that a tree following every key follows five times.
#include "ui/common/SmallDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kFolders = 3000;
constexpr int kRuns = 5;

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Runs step on the chooser once its tree has painted the first time.
class OnFirstPaint : public QObject {
public:
    explicit OnFirstPaint(std::function<void(QDialog *, QTreeView *, QLineEdit *)> step) : step_(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~OnFirstPaint() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !step_)
            return false;
        auto *tree = qobject_cast<QTreeView *>(watched->parent());
        auto *dialog = tree ? qobject_cast<QDialog *>(tree->window()) : nullptr;
        if (!dialog || tree->objectName() != QStringLiteral("ShellTree"))
            return false;
        auto step = std::exchange(step_, nullptr);
        auto *path = dialog->findChild<QLineEdit *>(QStringLiteral("EditFolderPath"));
        QTimer::singleShot(0, dialog, [step, dialog, tree, path] { step(dialog, tree, path); });
        return false;
    }

private:
    std::function<void(QDialog *, QTreeView *, QLineEdit *)> step_;
};

struct Run {
    double firstPaintMs = 0;
    double slowestKeyMs = 0;
    double typingMs = 0;   // every key, as the window thread spent it
    double followMs = 0;   // from the last key until the tree shows the typed folder
    double busyLateMs = 0;   // the latest a 10 ms tick came while the shown folder changed
    double busyCpuShare = 0;   // the window thread's processor time over that span
};

// Makes and removes files and folders in folder until stopped, as a busy /tmp sees.
void Churn(const QString &folder, const std::atomic<bool> &stop)
{
    for (int round = 0; !stop.load(); ++round) {
        for (int i = 0; i < 50; ++i) {
            QFile file(folder + QStringLiteral("/churn-%1").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        for (int i = 0; i < 5; ++i)
            QDir().mkdir(folder + QStringLiteral("/churn-dir-%1").arg(i));
        for (int i = 0; i < 50; ++i)
            QFile::remove(folder + QStringLiteral("/churn-%1").arg(i));
        for (int i = 0; i < 5; ++i)
            QDir().rmdir(folder + QStringLiteral("/churn-dir-%1").arg(i));
        QThread::msleep(10);
    }
}

Run Measure(const QString &root)
{
    const QString typed = root + QStringLiteral("/games/nes/roms/europe");
    Run run;
    QElapsedTimer since;
    since.start();
    OnFirstPaint shown([&](QDialog *dialog, QTreeView *tree, QLineEdit *path) {
        run.firstPaintMs = double(since.nsecsElapsed()) / 1e6;
        path->selectAll();
        QElapsedTimer typing;
        typing.start();
        for (const QChar c : typed) {
            QElapsedTimer key;
            key.start();
            QKeyEvent press(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
            QApplication::sendEvent(path, &press);
            QKeyEvent release(QEvent::KeyRelease, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
            QApplication::sendEvent(path, &release);
            run.slowestKeyMs = std::max(run.slowestKeyMs, double(key.nsecsElapsed()) / 1e6);
        }
        run.typingMs = double(typing.nsecsElapsed()) / 1e6;
        auto *model = qobject_cast<QFileSystemModel *>(tree->model());
        auto *poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [&run, &typed, dialog, tree, model, poll, typing] {
            if (model->filePath(tree->currentIndex()) != typed)
                return;
            run.followMs = double(typing.nsecsElapsed()) / 1e6 - run.typingMs;
            poll->stop();
            // The folder of 3,000 the tree shows changes all the time: how late the window thread
            // answers a 10 ms tick, and how much of its time goes.
            auto *stop = new std::atomic<bool>(false);
            auto *churn = QThread::create(Churn, model->rootPath() + QStringLiteral("/wide"), std::cref(*stop));
            churn->start();
            auto *tick = new QTimer(dialog);
            tick->setTimerType(Qt::PreciseTimer);
            auto *last = new QElapsedTimer;
            last->start();
            const double cpuStart = ThreadCpuMs();
            QElapsedTimer span;
            span.start();
            QObject::connect(tick, &QTimer::timeout, dialog, [&run, dialog, tick, last, stop, churn, cpuStart, span] {
                run.busyLateMs = std::max(run.busyLateMs, double(last->nsecsElapsed()) / 1e6 - 10);
                last->restart();
                if (span.elapsed() < 3000)
                    return;
                tick->stop();
                run.busyCpuShare = (ThreadCpuMs() - cpuStart) / double(span.elapsed());
                stop->store(true);
                churn->wait();
                delete churn;
                delete stop;
                delete last;
                dialog->reject();
            });
            tick->start(10);
        });
        poll->start(5);
        QTimer::singleShot(120000, dialog, &QDialog::reject);
    });
    QString chosen;
    bool sub = false;
    SelectDirectoryDialog(QStringLiteral("Folder"), false, chosen, root, sub);
    return run;
}

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/root");
    QDir().mkpath(root + QStringLiteral("/games/nes/roms/europe"));
    for (int i = 0; i < kFolders; ++i)
        QDir().mkpath(root + QStringLiteral("/wide/f%1").arg(i, 4, 10, QLatin1Char('0')));
    qputenv("HOME", (root + QStringLiteral("/wide/f1500")).toLocal8Bit());
    std::vector<Run> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(Measure(root));
    const auto median = [&runs](double Run::*field) {
        std::vector<double> values;
        for (const Run &run : runs)
            values.push_back(run.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("folder chooser, %d folders beside the start, median of %d runs\n", kFolders, kRuns);
    std::printf("  until the tree painted        %8.1f ms\n", median(&Run::firstPaintMs));
    std::printf("  typing %3lld keys               %8.1f ms, slowest key %.1f ms\n",
                static_cast<long long>((root + QStringLiteral("/games/nes/roms/europe")).size()), median(&Run::typingMs),
                median(&Run::slowestKeyMs));
    std::printf("  tree at the typed folder      %8.1f ms after the last key\n", median(&Run::followMs));
    std::printf("  shown folder busy: tick late  %8.1f ms at most, window thread busy %.0f%%\n", median(&Run::busyLateMs),
                100 * median(&Run::busyCpuShare));
    return 0;
}
