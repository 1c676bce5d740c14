// The other arcade emulators' list sources: Supermodel's Games.xml and Games.cpp, Daphne's
// config.xml and the ROM-management datafiles of Demul, DICE, SEGA Model 2, ZiNc and Supermodel.
// The first byte picks the source; the rest is its content. No process is ever started.
#include "FuzzSupport.h"

#include "catalogue/OtherArcadeLists.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    ProgramFolder = fuzz::ScratchFolder();
    const QByteArray content(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const int pick = data[0] % 8;
    QDir(fuzz::ScratchFolder() + QStringLiteral("arcade")).removeRecursively();
    QDir(fuzz::ScratchFolder() + QStringLiteral("emu")).removeRecursively();

    ArcadeEmulatorRegistry registry;
    OtherArcadeListContext ctx{registry, nullptr, {}, {}, {}, {}, {}};
    ctx.ShowMessage = [](const ListCreationMessage &) {};
    ctx.AskYesNo = [](const ListCreationMessage &) { return false; };
    // The emulator "executable" is an empty file: the version probes then run nothing.
    const auto emulator = [&registry](int system) {
        registry.EmulatorFile[size_t(system)] = fuzz::WriteScratchFile(QStringLiteral("emu/emulator"), QByteArray());
    };
    switch (pick) {
    case 0:
        emulator(ArcadeSystemSupermodel);
        fuzz::WriteScratchFile(QStringLiteral("emu/Config/Games.xml"), content);
        (void)CreateSupermodelGamesList(ctx);
        break;
    case 1:
        emulator(ArcadeSystemDaphne);
        fuzz::WriteScratchFile(QStringLiteral("emu/config.xml"), content);
        (void)CreateDaphneGamesList(ctx);
        break;
    case 2:
        (void)ConvertSupermodelSourceText(content, QStringLiteral("2023-01-01"));
        break;
    default: {
        static const int systems[] = {ArcadeSystemDemul, ArcadeSystemDice, ArcadeSystemModel2, ArcadeSystemZinc,
                                      ArcadeSystemSupermodel};
        const int system = systems[pick - 3];
        emulator(system);
        const QString datafile = DatafileForArcadeSystem(registry, system);
        fuzz::WriteScratchFile(datafile.mid(fuzz::ScratchFolder().size()), content);
        (void)CreateGamesListFromDatafile(ctx, system);
        break;
    }
    }
    return 0;
}
