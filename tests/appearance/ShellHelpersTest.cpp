#include "appearance/TImageList.h"
#include "appearance/ShellHelpers.h"
#include "platform/PeIcons.h"
#include "common/TestFiles.h"
#include "common/TestIcons.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QLineEdit>
#include <QAction>
#include <gtest/gtest.h>

namespace {

void U16(QByteArray &b, quint32 v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void U32(QByteArray &b, quint32 v) { U16(b, v & 0xFFFF); U16(b, v >> 16); }
void Put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A Windows executable image whose resource section holds the given (type, id, data) resources,
// one language each; resources of one type share its name directory.
QByteArray BuildPe(const QList<std::tuple<quint32, quint32, QByteArray>> &resources)
{
    constexpr quint32 sectionRva = 0x1000, rawOffset = 0x200;
    QList<quint32> types;
    for (const auto &r : resources)
        if (!types.contains(std::get<0>(r)))
            types << std::get<0>(r);
    auto directory = [](QByteArray &b, const QList<std::pair<quint32, quint32>> &entries) {
        b.append(QByteArray(12, '\0'));
        U16(b, 0);
        U16(b, quint32(entries.size()));
        for (const auto &[id, target] : entries) {
            U32(b, id);
            U32(b, target);
        }
    };
    // Layout: root, then per type its name directory, then per resource a language directory
    // and a data entry, then the data.
    const int n = int(resources.size());
    int at = 16 + 8 * int(types.size());
    QList<int> nameDirAt;
    for (quint32 type : types) {
        nameDirAt << at;
        int count = 0;
        for (const auto &r : resources)
            count += std::get<0>(r) == type;
        at += 16 + 8 * count;
    }
    const int langDirsAt = at;
    const int dataAt = langDirsAt + n * (24 + 16);
    QByteArray rsrc;
    QList<std::pair<quint32, quint32>> root;
    for (int t = 0; t < types.size(); ++t)
        root.append({types[t], 0x80000000u | quint32(nameDirAt[t])});
    directory(rsrc, root);
    for (quint32 type : types) {
        QList<std::pair<quint32, quint32>> names;
        for (int i = 0; i < n; ++i)
            if (std::get<0>(resources[i]) == type)
                names.append({std::get<1>(resources[i]), 0x80000000u | quint32(langDirsAt + i * 40)});
        directory(rsrc, names);
    }
    int data = dataAt;
    for (int i = 0; i < n; ++i) {
        directory(rsrc, {{0x409, quint32(langDirsAt + i * 40 + 24)}});
        U32(rsrc, sectionRva + quint32(data));
        U32(rsrc, quint32(std::get<2>(resources[i]).size()));
        U32(rsrc, 0);
        U32(rsrc, 0);
        data += int(std::get<2>(resources[i]).size());
    }
    for (const auto &resource : resources)
        rsrc.append(std::get<2>(resource));

    QByteArray file(rawOffset, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    Put32(file, 0x3C, 0x40);
    QByteArray pe("PE\0\0", 4);
    U16(pe, 0x14C);
    U16(pe, 1);
    U32(pe, 0);
    U32(pe, 0);
    U32(pe, 0);
    U16(pe, 224);
    U16(pe, 0x0102);
    QByteArray opt(224, '\0');
    opt[0] = char(0x0B);
    opt[1] = char(0x01);
    Put32(opt, 92, 16);
    Put32(opt, 96 + 16, sectionRva);
    Put32(opt, 96 + 20, quint32(rsrc.size()));
    pe.append(opt);
    QByteArray section(".rsrc\0\0\0", 8);
    U32(section, quint32(rsrc.size()));
    U32(section, sectionRva);
    U32(section, quint32(rsrc.size()));
    U32(section, rawOffset);
    section.append(QByteArray(16, '\0'));
    pe.append(section);
    file.replace(0x40, pe.size(), pe);
    file.append(rsrc);
    return file;
}

// A 32-bit bitmap icon as it is stored in the resources: the header with the doubled height, the
// pixels bottom-up, then the AND mask.
QByteArray BitmapIcon(int size, QRgb pixel)
{
    QByteArray b;
    U32(b, 40);
    U32(b, quint32(size));
    U32(b, quint32(size * 2));
    U16(b, 1);
    U16(b, 32);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    U32(b, 0);
    for (int i = 0; i < size * size; ++i)
        U32(b, pixel);
    const int maskRow = ((size + 31) / 32) * 4;
    b.append(QByteArray(maskRow * size, '\0'));
    return b;
}

// A group listing the pictures (width, icon id).
QByteArray Group(const QList<std::pair<int, int>> &entries, const QList<QByteArray> &icons)
{
    QByteArray g;
    U16(g, 0);
    U16(g, 1);
    U16(g, quint32(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        const int w = entries[i].first;
        g.append(char(w >= 256 ? 0 : w)).append(char(w >= 256 ? 0 : w)).append('\0').append('\0');
        U16(g, 1);
        U16(g, 32);
        U32(g, quint32(icons[i].size()));
        U16(g, quint32(entries[i].second));
    }
    return g;
}

}   // namespace

TEST(ShellHelpers, ExecutableIconsNearestSizeBothFormats)
{
    QTemporaryDir dir;
    const QString exe = dir.path() + QStringLiteral("/emu.exe");
    const QByteArray small = BitmapIcon(16, 0xFF0000FF);   // blue
    const QByteArray large = PngBytes(QSize(48, 48), Qt::red);
    WriteFile(exe, BuildPe({{3, 1, small}, {3, 2, large}, {14, 101, Group({{16, 1}, {48, 2}}, {small, large})}}));

    const QImage near16 = ReadPeIcon(exe, 20);
    ASSERT_FALSE(near16.isNull()) << "bitmap icon";
    EXPECT_EQ(near16.width(), 16);
    EXPECT_EQ(QColor(near16.pixel(3, 3)), QColor(Qt::blue));
    const QImage near48 = ReadPeIcon(exe, 32);
    ASSERT_FALSE(near48.isNull()) << "PNG icon";
    EXPECT_EQ(near48.width(), 48) << "at equal distance the larger picture";
    EXPECT_EQ(QColor(near48.pixel(3, 3)), QColor(Qt::red));

    // Cut images, an image without icons and an ELF program give none.
    const QByteArray image = BuildPe({{3, 1, small}, {14, 1, Group({{16, 1}}, {small})}});
    for (const qsizetype cut : {qsizetype(0x50), qsizetype(0x210), image.size() - 20}) {
        WriteFile(exe, image.left(cut));
        EXPECT_TRUE(ReadPeIcon(exe, 16).isNull()) << "cut at " << cut;
    }
    WriteFile(exe, BuildPe({{16, 1, QByteArray(64, '\0')}}));
    EXPECT_TRUE(ReadPeIcon(exe, 16).isNull());
    EXPECT_TRUE(ReadPeIcon(QCoreApplication::applicationFilePath(), 16).isNull());
}

TEST(ShellHelpers, ExecutableIconIntoImageList)
{
    QTemporaryDir dir;
    const QString exe = dir.path() + QStringLiteral("/emu.exe");
    const QByteArray icon = PngBytes(QSize(32, 32), Qt::green);
    WriteFile(exe, BuildPe({{3, 7, icon}, {14, 1, Group({{32, 7}}, {icon})}}));
    TImageList list(QSize(24, 24));
    list.Add(QPixmap(24, 24));
    QLabel label;
    label.resize(32, 32);

    EXPECT_EQ(AddExeIconToImageList(dir.path() + QStringLiteral("/missing.exe"), &list, 32, &label), -1);
    EXPECT_EQ(list.Count(), 1) << "a missing file changes nothing";
    EXPECT_TRUE(label.pixmap().isNull());
    EXPECT_EQ(AddExeIconToImageList(exe, &list, 32, &label), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(label.pixmap().width(), 32) << "shown at the label's own size";
    EXPECT_EQ(AddExeIconToImageList(exe, &list, 32, nullptr, 0), 0) << "with an index it replaces";
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(QColor(list.Image(0).toImage().pixel(5, 5)), QColor(Qt::green));
    const QString script = dir.path() + QStringLiteral("/run.sh");
    WriteFile(script, "#!/bin/sh\n");
    EXPECT_EQ(AddExeIconToImageList(script, &list, 32), -1) << "a script has no icon of its own";
}

TEST(ShellHelpers, DisplayModes)
{
    QStringList list{QStringLiteral("800x600")};
    const QList<DisplayMode> modes = {{1024, 768, 32, 60}, {1024, 768, 32, 75}, {800, 600, 32, 60}, {640, 480, 16, 60}};
    AddDisplayModeTexts(list, modes, true);
    EXPECT_EQ(list, QStringList({QStringLiteral("800x600"), QStringLiteral("1024x768")}))
        << "refresh rates fold into one entry, 16-bit modes are left out, nothing twice";
    QStringList all;
    AddDisplayModeTexts(all, modes, false);
    EXPECT_EQ(all, QStringList({QStringLiteral("1024x768@60"), QStringLiteral("1024x768@75"), QStringLiteral("800x600@60"),
                                QStringLiteral("640x480@60")}));

    QComboBox combo;
    combo.addItem(QStringLiteral("kept"));
    FillDisplayModesCombo(&combo, true);
    ASSERT_GE(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("kept"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Auto"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("640x480")) << "natural order, smallest first";
}

TEST(ShellHelpers, OpenInShellReadsHintsOfLabelsAndMenuItemsOnly)
{
    // A button or edit whose tooltip happens to hold an address opens nothing.
    QPushButton button;
    button.setToolTip(QStringLiteral("https://example.org/"));
    EXPECT_FALSE(OpenInShell(&button));
    QLineEdit edit;
    edit.setToolTip(QCoreApplication::applicationFilePath());
    EXPECT_FALSE(OpenInShell(&edit));
    QAction empty(nullptr);
    EXPECT_FALSE(OpenInShell(&empty)) << "a menu item without a hint";
    QLabel label;
    EXPECT_FALSE(OpenInShell(&label));
    label.setToolTip(QStringLiteral("ftp://example.org/"));
    EXPECT_FALSE(OpenInShell(&label)) << "only web addresses and local files";
}

// A window's frame brought inside the screen's work area: left alone where it fits, moved back
// over an edge, made smaller where it is larger (a place kept on a 4K screen, started on a full
// HD one), never below its least size, and then with its title bar in view.
TEST(ShellHelpers, FitFrameInsideKeepsWindowsReachable)
{
    const QRect area(0, 0, 1920, 1050);
    const struct {
        const char *what;
        QRect frame;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {"fits", {395, 262, 1132, 600}, {}, {395, 262, 1132, 600}},
        {"fills the area exactly", {0, 0, 1920, 1050}, {}, {0, 0, 1920, 1050}},
        {"past the right and bottom edges", {1500, 900, 600, 400}, {}, {1320, 650, 600, 400}},
        {"above and left of the area", {-300, -40, 600, 400}, {}, {0, 0, 600, 400}},
        {"the place of a 4K screen", {769, 455, 2302, 1226}, {}, {0, 0, 1920, 1050}},
        {"wider only", {100, 100, 2500, 500}, {}, {0, 100, 1920, 500}},
        {"larger than the area and than its least size", {500, 500, 2500, 1500}, {2000, 1200}, {0, 0, 2000, 1200}},
        {"on another screen's place", {5000, 3000, 400, 300}, {}, {1520, 750, 400, 300}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitFrameInside(c.frame, area, c.minimum), c.expected) << c.what;
    EXPECT_EQ(FitFrameInside(QRect(10, 20, 300, 200), QRect(1920, 0, 1280, 1024)), QRect(1920, 20, 300, 200))
        << "a second screen's area on the right";
}

// A window placed where a larger screen had it comes back inside this one before it shows; one
// that fits keeps its place and size; a maximised one is left to the desktop.
TEST(ShellHelpers, KeepWindowOnScreenBringsABigWindowBack)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget big;
    big.resize(area.width() + 900, area.height() + 500);
    big.move(area.width() / 2, area.height() / 2);
    KeepWindowOnScreen(&big);
    EXPECT_TRUE(area.contains(QRect(big.pos(), big.size()))) << big.x() << "," << big.y() << " " << big.width() << "x" << big.height();

    QWidget fits;
    fits.resize(area.width() / 2, area.height() / 2);
    fits.move(area.left() + 20, area.top() + 30);
    KeepWindowOnScreen(&fits);
    EXPECT_EQ(fits.pos(), area.topLeft() + QPoint(20, 30));
    EXPECT_EQ(fits.size(), QSize(area.width() / 2, area.height() / 2));

    QWidget shown;
    shown.resize(300, 200);
    shown.show();
    shown.setGeometry(area.right() - 100, area.bottom() - 50, 300, 200);
    KeepWindowOnScreen(&shown);
    EXPECT_TRUE(area.contains(shown.frameGeometry())) << "a shown window is moved by its frame";
    EXPECT_EQ(shown.size(), QSize(300, 200));
}

// A program asked to end answers the box open then, what the code after it opens, and a pop-up
// menu, as their Escape would, and closes once none is open: nobody has to come back to answer
// them. While one is open it does not close.
TEST(ShellHelpers, OpenDialogsAreAnsweredWhileTheProgramEnds)
{
    QObject owner;
    QWidget window;
    window.show();
    int closes = 0;
    QList<int> results;
    bool menuEnded = false;
    QTimer::singleShot(0, &owner, [&] {
        AnswerOpenDialogsWhileEnding(&owner, [&] {
            ++closes;
            window.close();
        });
    });
    QDialog box(&window);
    box.setModal(true);
    results << box.exec();
    EXPECT_EQ(closes, 0) << "closed while a box was open";
    // The code after the box opens another box and a pop-up menu over it.
    QDialog next(&window);
    QTimer::singleShot(0, &next, [&] {
        QMenu menu(&next);
        menu.addAction(QStringLiteral("Item"));
        menu.exec(QPoint(10, 10));
        menuEnded = true;
    });
    results << next.exec();
    EXPECT_EQ(results, (QList<int>{QDialog::Rejected, QDialog::Rejected}));
    EXPECT_TRUE(menuEnded);
    QElapsedTimer waited;
    waited.start();
    while (window.isVisible() && waited.elapsed() < 60000)   // only a fault waits this out
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(window.isVisible());
    EXPECT_GE(closes, 1);
}
