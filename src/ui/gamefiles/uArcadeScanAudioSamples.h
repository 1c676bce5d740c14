#pragma once

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QTreeWidget;
struct ArcadeEmulatorRegistry;
struct GamesListData;

// The missing audio samples of MAME and HBMAME games: a game that plays samples misses them
// when its sample set is present as neither "<set>.zip" nor "<set>.7z" in its emulator's
// samples folders (names compared without regard to case; archives are never opened).

struct SampleSource {
    int ArcadeSystem = 0;
    QHash<QString, QString> SampleSets;   // lower-case set name -> sample set
    QString FoldersText;                  // the samples-path text of the option file
    QStringList Folders;
    QSet<QString> Files;                  // lower-case archive and set folder names found in the folders
};

struct MissingSampleRow {
    int ItemIndex = -1;
    int ArcadeSystem = 0;
    int IconType = 0;
    QString Title, Name, CloneOf, SampleSet, SoftwareList;
    int DriverStatus = 255;
    int Availability = 2;
};

enum class SamplesScanOutcome { NothingToScan, NoSampleFiles, AllPresent, Missing };

// The MAME and HBMAME sources: samples lists, samples folders and the archives in them.
std::vector<SampleSource> LoadSampleSources(const ArcadeEmulatorRegistry &registry);
void CollectSampleFiles(SampleSource &source);
// The rows of missing sample sets, each set once (the first game met).
SamplesScanOutcome FindMissingSamples(const GamesListData &games, std::vector<SampleSource> &sources,
                                      std::vector<MissingSampleRow> &rows);
// The text "Save List To File" writes.
QByteArray MissingSamplesListText(const QString &groupCaption, const std::vector<MissingSampleRow> &rows);

// "Scan Missing Audio Samples".
class TFormArcadeScanAudioSamples : public QDialog {
    Q_OBJECT
public:
    TFormArcadeScanAudioSamples(const GamesListData &games, const ArcadeEmulatorRegistry &registry,
                                QWidget *parent = nullptr);

    // Scans and fills the list; false (after telling why) when there is nothing to show.
    bool ScanMissingAudioSamples();
    std::function<void(int itemIndex)> RunGame;
    std::function<bool(int itemIndex)> IsItemShown;

    QTreeWidget *ListView = nullptr;
    QLabel *LabelTotalItems = nullptr;
    QMenu *PopupAudioSamples = nullptr;
    const std::vector<MissingSampleRow> &Rows() const { return rows_; }
    void ApplyViewFilter(int filter);   // 0 all, 1 available, 2 missing ROMs/CHDs
    bool SaveListToFile(const QString &fileName);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Fill();
    void PlaySelected();
    void RemoveSelected();
    const GamesListData &games_;
    const ArcadeEmulatorRegistry &registry_;
    std::vector<MissingSampleRow> rows_;
    int filter_ = 0;
};
