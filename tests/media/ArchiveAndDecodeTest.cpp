// Picture archives listed into indexes and read one entry at a time, and pictures told by their
// first bytes.
#include "common/TestPictures.h"
#include "media/MediaFixtures.h"
#include "media/preview/ImageZipIndex.h"
#include "media/preview/PictureDecode.h"

#include <archive.h>
#include <archive_entry.h>

namespace {

TEST(ImageZipIndex, FindsEntriesInOtherCaseAndSubFoldersAndReadsTheirBytes)
{
    QTemporaryDir tmp;
    const QString zipPath = tmp.path() + "/snap.zip";
    const QByteArray mario = MakePicture(4, 4, Qt::green);
    MakeStoredZip(zipPath, {{"Pacman.PNG", "pac-bytes"}, {"NES/Mario.png", mario}, {"nes/", {}}, {"deep/a/b.png", "b"}});

    const auto withFolders = BuildImageZipIndex(zipPath, true);
    ASSERT_TRUE(withFolders);
    EXPECT_EQ(withFolders->Count(), 3) << "the directory entry is no picture";
    struct Case { const char *name; bool found; };
    for (const Case &c : {Case{"pacman.png", true}, Case{"PACMAN.png", true}, Case{"nes\\mario.png", true},
                          Case{"nes/MARIO.PNG", true}, Case{"mario.png", false}, Case{"deep\\a\\b.png", true}})
        EXPECT_EQ(withFolders->Contains(c.name), c.found) << c.name;
    EXPECT_EQ(withFolders->StoredName("nes\\mario.png"), "NES/Mario.png");
    EXPECT_EQ(withFolders->ReadEntry("nes\\mario.png").value_or(QByteArray()), mario);
    EXPECT_EQ(withFolders->ReadEntry("PACMAN.PNG").value_or(QByteArray()), "pac-bytes");
    EXPECT_FALSE(withFolders->ReadEntry("missing.png"));

    // The software-list family keeps file names only.
    const auto namesOnly = BuildImageZipIndex(zipPath, false);
    ASSERT_TRUE(namesOnly);
    EXPECT_TRUE(namesOnly->Contains("mario.png"));
    EXPECT_FALSE(namesOnly->Contains("nes\\mario.png"));
    EXPECT_EQ(namesOnly->ReadEntry("Mario.png").value_or(QByteArray()), mario);
}

TEST(ImageZipIndex, TruncatedOrDamagedArchivesGiveNoIndexAndNoBytes)
{
    QTemporaryDir tmp;
    const QString good = tmp.path() + "/good.zip";
    const QByteArray picture = MakePicture(32, 32);
    MakeStoredZip(good, {{"a.png", picture}});
    const QByteArray bytes = ReadFile(good);

    WriteFile(tmp.path() + "/truncated.zip", bytes.left(bytes.size() - 30));
    EXPECT_FALSE(BuildImageZipIndex(tmp.path() + "/truncated.zip", true)) << "no central directory";
    WriteFile(tmp.path() + "/text.zip", "this is not an archive at all");
    EXPECT_FALSE(BuildImageZipIndex(tmp.path() + "/text.zip", true));
    EXPECT_FALSE(BuildImageZipIndex(tmp.path() + "/absent.zip", true));

    // A damaged entry (its stored data changed) is listed but cannot be read: the CRC fails.
    QByteArray damaged = bytes;
    const qsizetype at = damaged.indexOf("IHDR");
    ASSERT_GT(at, 0);
    damaged[at + 6] = char(damaged[at + 6] ^ 0x5A);
    WriteFile(tmp.path() + "/damaged.zip", damaged);
    const auto index = BuildImageZipIndex(tmp.path() + "/damaged.zip", true);
    ASSERT_TRUE(index);
    EXPECT_FALSE(index->ReadEntry("a.png"));
    // An entry larger than the cap is refused before it is read.
    EXPECT_FALSE(BuildImageZipIndex(good, true)->ReadEntry("a.png", 10));
}

TEST(ImageZipIndex, SevenZipArchivesAreListedAndReadToo)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/snap.7z";
    const QByteArray picture = MakePicture(8, 8, Qt::blue);
    archive *a = archive_write_new();
    archive_write_set_format_7zip(a);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, "Snap/Galaga.png");
    archive_entry_set_size(entry, picture.size());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_write_header(a, entry);
    archive_write_data(a, picture.constData(), size_t(picture.size()));
    archive_entry_free(entry);
    archive_write_close(a);
    archive_write_free(a);

    const auto index = BuildImageZipIndex(path, true);
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->Contains("snap\\galaga.png"));
    EXPECT_EQ(index->ReadEntry("snap\\galaga.png").value_or(QByteArray()), picture);
}

TEST(PictureDecode, TheTypeComesFromTheFirstBytesNotTheName)
{
    struct Case {
        QByteArray data;
        std::optional<ImageFileType> type;
        const char *text;
    };
    const QByteArray jpeg = MakePicture(4, 4, Qt::red, "JPG");
    const Case cases[] = {
        {MakePicture(4, 4), ImageTypePng, "PNG"},
        {jpeg, ImageTypeJpeg, "JPG"},
        {MakePicture(4, 4, Qt::red, "BMP"), ImageTypeBmp, "BMP"},
        {QByteArray("GIF89a...."), ImageTypeGif, "GIF"},
        {QByteArray("II*\0rest", 8), ImageTypeTiff, ""},
        {QByteArray("MM\0*rest", 8), ImageTypeTiff, ""},
        {QByteArray("hello world"), ImageTypeUnknown, ""},
        {QByteArray("\x89PN"), std::nullopt, ""},   // shorter than 5 bytes: a read error
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DetectImageType(c.data), c.type) << c.data.left(8).toHex().toStdString();
        if (c.type) {
            EXPECT_EQ(ImageTypeText(*c.type), QString::fromLatin1(c.text));
        }
    }
    const DecodedPicture picture = DecodePicture(jpeg);
    EXPECT_EQ(picture.Type, ImageTypeJpeg);
    EXPECT_EQ(picture.Image.size(), QSize(4, 4));
}

TEST(PictureDecode, CorruptAndTruncatedPicturesFailWithoutAnImage)
{
    QByteArray png = MakePicture(64, 64);
    const DecodedPicture truncated = DecodePicture(png.left(png.size() / 2));
    EXPECT_TRUE(truncated.Failed);
    EXPECT_TRUE(truncated.Image.isNull());
    QByteArray garbled = png.left(16) + QByteArray(png.size() - 16, '\x07');
    const DecodedPicture corrupt = DecodePicture(garbled);
    EXPECT_EQ(corrupt.Type, ImageTypePng);
    EXPECT_TRUE(corrupt.Failed);
    // TIFF and unknown data are not shown, and that is no failure.
    EXPECT_FALSE(DecodePicture(QByteArray("II*\0rest", 8)).Failed);

    QTemporaryDir tmp;
    WriteFile(tmp.path() + "/tiny.png", "\x89PN");
    const DecodedPicture tiny = LoadPictureFile(tmp.path() + "/tiny.png");
    EXPECT_EQ(tiny.Type, ImageTypeUnknown);
    EXPECT_TRUE(tiny.Image.isNull() && !tiny.Failed) << "a file too short to sniff loads nothing";
    WriteFile(tmp.path() + "/bad.png", garbled);
    const DecodedPicture bad = LoadPictureFile(tmp.path() + "/bad.png");
    EXPECT_EQ(bad.Type, ImageTypePng);
    EXPECT_TRUE(bad.Image.isNull() && bad.Failed) << "a picture that fails to decode gives no image";
}

// Every picture within the program's bound shows, however much memory Qt needs for it decoded (past
// its own 128 MB limit); one past the bound is told as too large, never as damaged, and nothing is
// decoded of it. Fitted into a panel's bound, a shown one is never held at full size.
TEST(PictureDecode, PicturesUpToTheBoundShowAndOnePastItIsTooLarge)
{
    const QColor colour(40, 90, 160);
    const struct {
        const char *what;
        QSize size;
        int bits;
        bool shown;
    } rows[] = {
        {"8000x8000, 256 MB decoded", {8000, 8000}, 8, true},
        {"16 bits a channel, 4096x4096", {4096, 4096}, 16, true},
        {"16 bits a channel, 4200x4200, 141 MB decoded", {4200, 4200}, 16, true},
        {"one column past 8192x8192", {8193, 8192}, 8, false},
    };
    const QSize panel(1920, 1080);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QByteArray png = PngBytes(row.size, colour, row.bits);
        const DecodedPicture full = DecodePicture(png);
        EXPECT_EQ(full.Type, ImageTypePng);
        EXPECT_EQ(full.FullSize, row.size);
        EXPECT_FALSE(full.Failed) << "told as damaged";
        EXPECT_EQ(full.TooLarge, !row.shown);
        const DecodedPicture fitted = DecodePicture(png, panel);
        EXPECT_EQ(fitted.FullSize, row.size);
        if (row.shown) {
            EXPECT_EQ(full.Image.size(), row.size);
            EXPECT_EQ(full.Image.pixelColor(row.size.width() / 2, row.size.height() / 2).rgb(), colour.rgb());
            EXPECT_EQ(fitted.Image.size(), row.size.scaled(panel, Qt::KeepAspectRatio));
        } else {
            EXPECT_TRUE(full.Image.isNull() && fitted.Image.isNull());
        }
        EXPECT_EQ(PictureNotShownText(full).isEmpty(), row.shown);
    }
    EXPECT_EQ(PictureNotShownText(DecodePicture(PngBytes({8193, 8192}, colour))),
              "Too large to show: 8193x8192 pixels, more than the 67,108,864 (8192x8192) a picture may have.");
    // A panel whose picture is stretched without its aspect ratio keeps each side up to its bound.
    EXPECT_EQ(DecodePicture(PngBytes({3000, 500}, colour), panel, Qt::IgnoreAspectRatio).Image.size(), QSize(1920, 500));
}

}   // namespace

namespace {
QImage Row(std::initializer_list<int> greys)
{
    QImage row(int(greys.size()), 1, QImage::Format_RGB32);
    int x = 0;
    for (int g : greys)
        row.setPixel(x++, 0, qRgb(g, g, g));
    return row;
}

QList<int> Greys(const QImage &row)
{
    QList<int> greys;
    for (int x = 0; x < row.width(); ++x)
        greys << qGray(row.pixel(x, 0));
    return greys;
}
}   // namespace

// A black and a white pixel stretched to eight: the nearest pixel, a straight ramp, the cosine's
// gentler start and the Hermite spline's, each its own.
TEST(PictureResample, EachResamplerWeighsTheNeighboursItsOwnWay)
{
    const struct {
        int resampler;
        QList<int> greys;
    } cases[] = {
        {ResampleNearest, {0, 0, 0, 0, 255, 255, 255, 255}},
        {ResampleLinear, {0, 0, 32, 96, 159, 223, 255, 255}},
        {ResampleCosine, {0, 0, 10, 79, 176, 245, 255, 255}},
        {ResampleHermite, {0, 0, 21, 88, 167, 234, 255, 255}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Greys(ResamplePicture(Row({0, 255}), QSize(8, 1), c.resampler)), c.greys) << "resampler " << c.resampler;
    EXPECT_TRUE(ResamplePicture(QImage(), QSize(8, 1), ResampleLinear).isNull());
    EXPECT_TRUE(ResamplePicture(Row({0, 255}), QSize(0, 1), ResampleLinear).isNull());
}

// The Hermite spline keeps a thin line sharp and may dip next to it; linear and cosine stay
// between the pixels' own values. Made smaller, every source pixel counts.
TEST(PictureResample, SplineOvershootAndShrinking)
{
    const QImage spike = Row({64, 64, 192, 64, 64});
    for (int resampler : {ResampleLinear, ResampleCosine, ResampleHermite}) {
        const QList<int> greys = Greys(ResamplePicture(spike, QSize(20, 1), resampler));
        const int low = *std::min_element(greys.begin(), greys.end());
        if (resampler == ResampleHermite)
            EXPECT_LT(low, 64);
        else
            EXPECT_EQ(low, 64) << "resampler " << resampler;
    }
    QImage checker(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    for (int resampler : {ResampleLinear, ResampleCosine, ResampleHermite}) {
        const QImage small = ResamplePicture(checker, QSize(2, 2), resampler);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_NEAR(qGray(small.pixel(x, y)), 128, 16) << "resampler " << resampler;
    }
    // A transparent neighbour lends no colour: the edge fades out red, never dark.
    QImage edge(2, 1, QImage::Format_ARGB32);
    edge.setPixel(0, 0, qRgba(255, 0, 0, 255));
    edge.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const QImage faded = ResamplePicture(edge, QSize(8, 1), ResampleCosine).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 8; ++x) {
        const QRgb p = faded.pixel(x, 0);
        if (qAlpha(p) > 8) {
            EXPECT_GE(qRed(p), 250) << x;
        }
    }
}
