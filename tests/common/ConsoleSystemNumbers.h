#pragma once

// Console and computer systems the tests name, by their number in the system table.
inline constexpr int Nes = 3;           // "Nintendo 8-bit": cartridges only
inline constexpr int Genesis = 4;
inline constexpr int Gp32 = 11;
inline constexpr int SegaCd = 19;       // disc images
inline constexpr int PcEngineCd = 30;
inline constexpr int Msx = 40;          // cartridges, floppies, tapes
inline constexpr int Msx2Plus = 42;     // "MSX 2+"
inline constexpr int Atari800 = 48;     // "Atari 400/800/XL": a "/" in its name
