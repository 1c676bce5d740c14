// Supermodel game table (written for the tests).
#include "Games.h"

// A game with a NULL name ends the table, and a ROM entry with a NULL region ends each game's ROM
// list, so neither needs a count. The second field of "scudp" names "scud"; "scud" itself has NULL
// there.
const struct GameInfo g_Model3GameList[] =
{
	// Scud Race
	{
		"scud",
		NULL,
		"Scud Race",
		"Sega",
		1996,
		0x15,
		0x200000,
		0,
		0,
		0,
		GAME_INPUT_COMMON|GAME_INPUT_VEHICLE,
		0,
		0,
		0,
		0,
		0,
		{
			{ "CROM", false, "epr-19731.17", 0x3EE6447E, 0x200000, 2, 0x000000, 8, false },
			{ "VROM", false, "mpr-19603.26", 0xB1B1765F, 0x400000, 2, 0x000000, 16, false },
			{ NULL, false, NULL, 0, 0, 0, 0, 0, false }
		}
	},
	// Scud Race Plus (Australia)
	{
		"scudp",
		"scud",
		"Scud Race Plus",
		"Sega",
		1997,
		0x20,
		0x200000,
		0,
		0,
		0,
		GAME_INPUT_COMMON,
		0,
		0,
		0,
		0,
		0,
		{
			{ "CROM", false, "epr-20095a.17", 0x58C7E393, 0x200000, 2, 0x000000, 8, false },
			{ NULL, false, NULL, 0, 0, 0, 0, 0, false }
		}
	},
	// Terminate list
	{ NULL }
};
