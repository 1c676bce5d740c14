/*
 * Holds the fixed tables that tie MAME option names to the controls that edit them, and the
 * lookups over those tables. A name goes through the name index to a row of the vocabulary; the
 * row's control name is then the key to that control's list items or gauge range. The tables are
 * joined only by matching strings and matching positions, so a control renamed or an item moved in
 * one table has to change in the others too. The vocabulary, the index, the item lists and the
 * gauges are each built once, on first use, and only read afterwards. A separate table gives the
 * section headings and the order of options in an option file.
 */
#include "mameopts/MameOptionVocabulary.h"

#include <QHash>
#include <cstring>

#include <deque>
#include <string>

namespace {

using K = OptionKind;

// Names and controls made by a loop need storage that outlives the table.
const char *Keep(const std::string &text)
{
    // A deque is needed here because push_back() leaves its existing elements where they are. In a
    // vector, growth would move the strings, and a short text stored inside the string object
    // itself would change address, leaving earlier c_str() pointers dangling. The pool is
    // constructed while the vocabulary is still being built, so at exit it is destroyed after the
    // vocabulary that points into it.
    static std::deque<std::string> pool;
    // The pool is changed without a lock. That holds because the calls come from
    // BuildVocabulary(), which runs inside the one-time initialisation of a static; a call from
    // elsewhere would need its own protection.
    pool.push_back(text);
    return pool.back().c_str();
}

// Makes the whole table in four steps: literal rows, numbered shader and device rows, more literal
// rows, then the rows for each screen. The position of a row is what the name index stores, so
// rows may be added anywhere here, but the finished vector must not be reordered. Several rows may
// share one control: "beam" and "beam_width_min" both lead to VectorBeamWidthMin.
std::vector<MameOptionEntry> BuildVocabulary()
{
    // The first text of a row holds an option's names parted by single spaces, with the main name
    // first and the aliases after it. The meaning of the fourth text depends on the kind: a number
    // format for K::Float, the text for an empty edit in K::Text, and the list of accepted words
    // for K::Keyword. The sixth text of each gauge row equals the sixth value of its control's row
    // in MameGauges(), for example "0.65" and 0.65 for PauseBrightness, so change the two
    // together.
    std::vector<MameOptionEntry> v = {
        // Folders, read and written only with the main option file.
        {"homepath", "FolderHomePath", K::Folder, "", 0, ".", 0},
        {"rompath rp biospath bp", "FolderROMs", K::FolderList, "", 0, "roms", 0},
        {"hashpath hash_directory hash", "FolderHashFiles", K::Folder, "", 0, "hash", 0},
        {"samplepath sp", "FolderSamples", K::Folder, "", 0, "samples", 0},
        {"artpath artwork_directory", "FolderArtworks", K::FolderList, "", 0, "artwork", 0},
        {"ctrlrpath ctrlr_directory", "FolderControllerDefinitions", K::ControllerPath, "", 0, "ctrlr", 0},
        {"inipath", "FolderIniFiles", K::FolderList, "", 0, ".;ini", 0},
        {"fontpath", "FolderFontFiles", K::Folder, "", 0, ".", 0},
        {"cheatpath", "FolderCheatFiles", K::Folder, "", 0, "cheat", 0},
        {"crsshairpath crosshairpath", "FolderCrosshairFiles", K::Folder, "", 0, "crosshair", 0},
        {"pluginspath", "FolderPluginFiles", K::Folder, "", 0, "plugins", 0},
        {"languagepath", "FolderLanguageFiles", K::Folder, "", 0, "language", 0},
        {"swpath", "FolderLooseSoftware", K::Folder, "", 0, "software", 0},
        {"cfg_directory", "FolderGamesConfigurations", K::Folder, "", 0, "cfg", 0},
        {"nvram_directory", "FolderNVRAM", K::Folder, "", 0, "nvram", 0},
        {"memcard_directory", "FolderMemoryCards", K::Folder, "", 0, "memcard", 0},
        {"input_directory", "FolderInputDeviceLogs", K::Folder, "", 0, "inp", 0},
        {"state_directory", "FolderSaveStates", K::Folder, "", 0, "sta", 0},
        {"snapshot_directory", "FolderGameSnapshots", K::Folder, "", 0, "snap", 0},
        {"diff_directory", "FolderDiff", K::Folder, "", 0, "diff", 0},
        {"comment_directory", "FolderDebuggerComments", K::Folder, "", 0, "comments", 0},
        {"share_directory", "FolderShareEmulatedMachines", K::Folder, "", 0, "share", 0},

        // Check boxes.
        {"skip_warnings", "SkipWarnings", K::SkipWarnings, "", 0, "0", 0},
        {"readconfig rc", "ReadConfigFiles", K::Bool, "", 0, "1", 0},
        {"writeconfig wc", "WriteConfigFiles", K::Bool, "", 0, "0", 0},
        {"autosave", "AutoSave", K::Bool, "", 0, "0", 0},
        {"rewind", "EnableSaveStateRewind", K::Bool, "", 0, "0", 0},
        {"record_timecode", "RecordInputTimecodeFile", K::Bool, "", 0, "0", 0},
        {"exit_after_playback", "ExitAfterInputPlayback", K::Bool, "", 0, "0", 0},
        {"snapbilinear", "SnapBilinear", K::Bool, "", 0, "1", 0},
        {"burnin", "SnapBurnIn", K::Bool, "", 0, "0", 0},
        {"autoframeskip afs", "AutoFrameskip", K::Bool, "", 0, "0", 0},
        {"throttle", "Throttle", K::Bool, "", 0, "1", 0},
        {"sleep", "Sleep", K::Bool, "", 0, "1", 0},
        {"refreshspeed rs", "RefreshSpeed", K::Bool, "", 0, "0", 0},
        {"lowlatency lolat", "LowLatency", K::Bool, "", 0, "0", 0},
        {"keepaspect ka", "KeepAspectRatio", K::Bool, "", 0, "1", 0},
        {"unevenstretch ues", "UnevenStretch", K::Bool, "", 0, "1", 0},
        {"unevenstretchx uesx", "UnevenStretchX", K::Bool, "", 0, "0", 0},
        {"unevenstretchy uesy", "UnevenStretchY", K::Bool, "", 0, "0", 0},
        {"autostretchxy asxy", "AutoUnevenStretchXY", K::Bool, "", 0, "0", 0},
        {"intoverscan ios", "IntegerScaleOverscan", K::Bool, "", 0, "0", 0},
        {"rotate", "Rotate", K::Bool, "", 0, "1", 0},
        {"ror", "RotateRight", K::Bool, "", 0, "0", 0},
        {"rol", "RotateLeft", K::Bool, "", 0, "0", 0},
        {"autoror", "AutoRotateRight", K::Bool, "", 0, "0", 0},
        {"autorol", "AutoRotateLeft", K::Bool, "", 0, "0", 0},
        {"flipx", "FlipX", K::Bool, "", 0, "0", 0},
        {"flipy", "FlipY", K::Bool, "", 0, "0", 0},
        {"artwork_crop artcrop", "ArtworkCrop", K::Bool, "", 0, "0", 0},
        {"use_backdrops backdrop", "ArtworkBackdrops", K::Bool, "", 0, "1", 0},
        {"use_overlays overlay", "ArtworkOverlays", K::Bool, "", 0, "1", 0},
        {"use_bezels bezel", "ArtworkBezels", K::Bool, "", 0, "1", 0},
        {"use_cpanels cpanel", "ArtworkControlPanels", K::Bool, "", 0, "1", 0},
        {"use_marquees marquee", "ArtworkMarquees", K::Bool, "", 0, "1", 0},
        {"antialias aa", "Antialias", K::Bool, "", 0, "1", 0},
        {"samples", "Samples", K::Bool, "", 0, "1", 0},
        {"compressor", "AudioUseCompressor", K::Bool, "", 0, "1", 0},
        {"coin_lockout coinlock", "CoinLockout", K::Bool, "", 0, "1", 0},
        {"mouse", "Mouse", K::Bool, "", 0, "0", 0},
        {"joystick joy", "Joystick", K::Bool, "", 0, "0", 0},
        {"lightgun gun", "LightGun", K::Bool, "", 0, "0", 0},
        {"multikeyboard multikey", "MultiKeyboard", K::Bool, "", 0, "0", 0},
        {"multimouse", "MultiMouse", K::Bool, "", 0, "0", 0},
        {"steadykey steady", "SteadyKey", K::Bool, "", 0, "0", 0},
        {"ui_active", "UIActive", K::Bool, "", 0, "0", 0},
        {"offscreen_reload reload", "LightGunOffScreenReload", K::Bool, "", 0, "0", 0},
        {"natural nat", "NaturalKeyboard", K::Bool, "", 0, "0", 0},
        {"joystick_contradictory", "JoystickContradictory", K::Bool, "", 0, "0", 0},
        {"log", "Log", K::Bool, "", 0, "0", 0},
        {"verbose v", "Verbose", K::Bool, "", 0, "0", 0},
        {"update_in_pause", "UpdateInPause", K::Bool, "", 0, "0", 0},
        {"debug d", "DebuggerEnable", K::Bool, "", 0, "0", 0},
        {"debuglog", "DebugLogConsole", K::Bool, "", 0, "0", 0},
        {"comm_framesync", "CommSyncFrame", K::Bool, "", 0, "0", 0},
        {"drc", "DRC", K::Bool, "", 0, "1", 0},
        {"drc_use_c", "DRCUseC", K::Bool, "", 0, "0", 0},
        {"drc_log_uml", "DRCLogUML", K::Bool, "", 0, "0", 0},
        {"drc_log_native", "DRCLogNative", K::Bool, "", 0, "0", 0},
        {"cheat c", "Cheat", K::Bool, "", 0, "0", 0},
        {"skip_gameinfo", "SkipGameInfo", K::Bool, "", 0, "0", 0},
        {"skip_mandatory_fileman", "SkipMandatoryFileMan", K::Bool, "", 0, "0", 0},
        {"confirm_quit", "ConfirmQuit", K::Bool, "", 0, "0", 0},
        {"ui_mouse", "UIMouse", K::Bool, "", 0, "1", 0},
        {"http", "HTTPServer", K::Bool, "", 0, "0", 0},
        {"console", "EnableEmulatorLUAConsole", K::Bool, "", 0, "0", 0},
        {"plugins", "EnableLUAPluginSupport", K::Bool, "", 0, "1", 0},
        {"nvram_save nvwrite", "SaveNVRAMOnExit", K::Bool, "", 0, "1", 0},
        {"oslog", "OSLog", K::Bool, "", 0, "0", 0},
        {"multithreading mt", "Multithreading", K::Bool, "", 0, "0", 0},
        {"sdlvideofps", "SDLVideoPerformance", K::Bool, "", 0, "0", 0},
        {"menu", "EnableMenuBar", K::Bool, "", 0, "0", 0},
        {"window w", "WindowMode", K::Bool, "", 0, "0", 0},
        {"maximize max", "MaximizeWindow", K::Bool, "", 0, "1", 0},
        {"centerh", "SDLCenterHorizontally", K::Bool, "", 0, "1", 0},
        {"centerv", "SDLCenterVertically", K::Bool, "", 0, "1", 0},
        {"waitvsync vs", "WaitVerticalSync", K::Bool, "", 0, "0", 0},
        {"syncrefresh srf", "SyncronizeRefreshRate", K::Bool, "", 0, "0", 0},
        {"filter d3dfilter flt glfilter", "BilinearFilter", K::Bool, "", 0, "1", 0},
        {"hlsl_enable", "HLSLEnable", K::Bool, "", 0, "0", 0},
        {"hlsl_oversampling", "HLSLOversampling", K::Bool, "", 0, "0", 0},
        {"yiq_enable", "YIQEnable", K::Bool, "", 0, "0", 0},
        {"lut_enable", "BloomLUTEnabled", K::Bool, "", 0, "0", 0},
        {"ui_lut_enable", "BloomLOOTUIEnabled", K::Bool, "", 0, "0", 0},
        {"hlsl_ini_read", "ReadCustomHLSLFile", K::Bool, "", 0, "0", 0},
        {"hlsl_ini_write", "WriteCustomHLSLFile", K::Bool, "", 0, "0", 0},
        {"gl_forcepow2texture", "OpenGLForcePowerTwoTextures", K::Bool, "", 0, "0", 0},
        {"gl_notexturerect", "OpenGLDisableUseGL_ARBTextureRectangle", K::Bool, "", 0, "0", 0},
        {"gl_vbo", "EnableOpenGL_VBO", K::Bool, "", 0, "1", 0},
        {"gl_pbo", "EnableOpenGL_PBO", K::Bool, "", 0, "1", 0},
        {"gl_glsl", "EnableGLSL", K::Bool, "", 0, "0", 0},
        {"gl_glsl_filter", "EnableOpenGLFilterNotFF", K::Bool, "", 0, "1", 0},
        {"bgfx_debug", "BGFXDebug", K::Bool, "", 0, "0", 0},
        {"useallheads", "SDLSplitFullScreenMonitors", K::Bool, "", 0, "0", 0},
        {"global_inputs", "EnableGlobalInputs", K::Bool, "", 0, "0", 0},
        {"dual_lightgun dual", "DualLightGun", K::Bool, "", 0, "0", 0},
        {"keymap", "SDKKeyboardMapping", K::Bool, "", 0, "0", 0},
        {"sixaxis", "PS3SixaxisControllers", K::Bool, "", 0, "0", 0},
        {"triplebuffer tb", "TripleBuffer", K::Bool, "", 0, "0", 0},
        {"switchres", "SwitchResolution", K::Bool, "", 0, "0", 0},

        // Integer gauges and the screens track bar.
        {"rewind_capacity", "SaveStateRewindBufferSize", K::Int, "", 0, "100", 0},
        {"seconds_to_run str", "SecondsToRun", K::Int, "", 0, "0", 0},
        {"volume vol", "Volume", K::Int, "", 0, "0", 0},
        {"debugger_font_size dfontsize", "DebuggerFontSize", K::Int, "", 0, "0", 0},
        {"autoboot_delay", "AutobootDelay", K::Int, "", 0, "0", 0},
        {"bench", "Benchmark", K::Int, "", 0, "0", 0},
        {"prescale", "Prescale_ScaleScreen", K::Int, "", 0, "1", 0},
        {"numscreens", "NumberScreens", K::Int, "", 0, "1", 0},

        // Rounded numbers.
        {"speed", "Speed", K::Float, "%3.2f", 0, "1.0", 0},
        {"brightness", "Brightness", K::Float, "%1.2f", 0, "1.0", 0},
        {"contrast", "Contrast", K::Float, "%1.2f", 0, "1.0", 0},
        {"gamma", "Gamma", K::Float, "%1.2f", 0, "1.0", 0},
        {"pause_brightness", "PauseBrightness", K::Float, "%1.2f", 0, "0.65", 0},
        {"beam", "VectorBeamWidthMin", K::Float, "%2.2f", 0, "1.0", 0},
        {"beam_width_min", "VectorBeamWidthMin", K::Float, "%2.2f", 0, "1.0", 0},
        {"beam_width_max", "VectorBeamWidthMax", K::Float, "%2.2f", 0, "1.0", 0},
        {"beam_dot_size", "VectorBeamDotSize", K::Float, "%2.2f", 0, "1.0", 0},
        {"beam_intensity_weight", "VectorBeamIntensityWeight", K::Float, "%1.2f", 0, "0", 0},
        {"flicker", "VectorFlickerEffect", K::Float, "%3.2f", 0, "0", 0},
        {"joystick_deadzone joy_deadzone jdz", "JoystickDeadzone", K::Float, "%1.2f", 0, "0.3", 0},
        {"joystick_saturation joy_saturation jsat", "JoystickSaturation", K::Float, "%1.2f", 0, "0.85", 0},
        {"vector_beam_smooth vecsmooth", "VectorBeamSmooth", K::Float, "%1.2f", 0, "0", 0},
        {"vector_length_scale vecscale", "VectorMaximumAttenuation", K::Float, "%1.2f", 0, "0.5", 0},
        {"vector_length_ratio vecratio", "VectorMinimumLengthAttenuation", K::Float, "%1.3f", 0, "0.5", 0},
        {"full_screen_brightness fsb", "FullScreenBrightness", K::Float, "%1.2f", 0, "1.0", 0},
        {"full_screen_contrast fsc", "FullScreenContrast", K::Float, "%1.2f", 0, "1.0", 0},
        {"full_screen_gamma fsg", "FullScreenGamma", K::Float, "%1.2f", 0, "1.0", 0},

        // Texts; `param` is what an empty edit writes.
        {"snapname", "SnapName", K::Text, "%g/%i", 0, "%g/%i", 0},
        {"statename", "SaveStateName", K::Text, "%g", 0, "%g", 0},
        {"intscalex sx", "IntegerScaleFactorHorizontal", K::Text, "", 0, "0", 0},
        {"intscaley sy", "IntegerScaleFactorVertical", K::Text, "", 0, "0", 0},
        {"fallback_artwork", "FallbackArtwork", K::Text, "", 0, "", 0},
        {"override_artwork", "OverrideArtwork", K::Text, "", 0, "", 0},
        {"pa_latency", "PortAudioLatency", K::Text, "", 0, "0", 0},
        {"uimodekey umk", "UIModeKeyCustom", K::Text, "", 0, "SCRLOCK", 0},
        {"debugscript", "DebuggerScript", K::Text, "", 0, "", 0},
        {"debugger_port", "DebuggerPort", K::Text, "23946", 0, "23946", 0},
        {"comm_localhost", "CommLocalHost", K::Text, "", 0, "0.0.0.0", 0},
        {"comm_localport", "CommLocalPort", K::Text, "", 0, "15112", 0},
        {"comm_remotehost", "CommRemoteHost", K::Text, "", 0, "127.0.0.1", 0},
        {"comm_remoteport", "CommRemotePort", K::Text, "", 0, "15112", 0},
        {"uifont", "UIFont", K::Text, "default", 0, "default", 0},
        {"autoboot_command ab", "AutobootCommand", K::Text, "", 0, "", 0},
        {"autoboot_script script", "AutobootLuaScript", K::Text, "", 0, "", 0},
        {"watchdog wdog", "Watchdog", K::Text, "", 0, "0", 0},
        {"attach_window", "AttachWindow", K::Text, "", 0, "", 0},
        {"hlslpath", "HLSLPath", K::Text, "", 0, "hlsl", 0},
        {"shadow_mask_texture", "ShadowMaskTexture", K::Text, "", 0, "shadow-mask.png", 0},
        {"hlsl_snap_width", "HLSLUpscaleSnapX", K::Text, "", 0, "2048", 0},
        {"hlsl_snap_height", "HLSLUpscaleSnapY", K::Text, "", 0, "1536", 0},
        {"lut_texture", "BloomLUTTextureScreen", K::Text, "", 0, "", 0},
        {"ui_lut_texture", "BloomLUTTextureUI", K::Text, "", 0, "", 0},
        {"hlslini", "HLSLIniFile", K::Text, "", 0, "%g", 0},
        {"bgfx_path", "BGFXPath", K::Text, "bgfx", 0, "bgfx", 0},
        {"bgfx_screen_chains", "BGFXScreenShaderChains", K::Text, "default", 0, "default", 0},
        {"bgfx_shadow_mask", "BGFXShadowMaskTextureName", K::Text, "slot-mask.png", 0, "slot-mask.png", 0},
        {"bgfx_lut", "BGFXLUTTextureName", K::Text, "", 0, "", 0},
        {"keymap_file", "SDLKeymapFilename", K::Text, "", 0, "keymap.dat", 0},
        {"http_port", "HTTPPort", K::TextDefault, "8080", 0, "8080", 0},
        {"http_root http_path", "HTTPPath", K::TextDefault, "web", 0, "web", 0},
        {"effect", "EffectOverlay", K::TextNone, "", 0, "none", 0},
        {"pa_api", "PortAudioAPI", K::TextNone, "", 0, "none", 0},
        {"pa_device", "PortAudioDevice", K::TextNone, "", 0, "none", 0},
    };
    // Shader slots count from 0 to 9 and give two rows each, 20 in all. For i = 3 the rows are
    // glsl_shader_mame3 with control GLSL_Shader_MAME3, and glsl_shader_screen3 with
    // GLSL_Shader_Screen3. The option names have to agree with those spelled out in the section
    // table.
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        v.push_back({Keep("glsl_shader_mame" + n), Keep("GLSL_Shader_MAME" + n), K::TextNone, "", 0, "none", 0});
        v.push_back({Keep("glsl_shader_screen" + n), Keep("GLSL_Shader_Screen" + n), K::TextNone, "", 0, "none", 0});
    }
    // "auto" or a custom name.
    for (int i = 1; i <= 8; ++i) {
        // Devices count from 1, not from 0 like the shaders and screens. MameControlItems() builds
        // its lists with the same four control stems and the same range 1 to 8, so a wider range
        // here would leave the added controls without items unless that loop grows as well.
        const std::string n = std::to_string(i);
        v.push_back({Keep("joy_idx" + n), Keep("SDLJoystickMapping" + n), K::AutoCustom, "", 0, "auto", 0});
        v.push_back({Keep("lightgun_index" + n), Keep("SDLLightgunMapping" + n), K::AutoCustom, "", 0, "auto", 0});
        v.push_back({Keep("mouse_index" + n), Keep("SDL2MouseMapping" + n), K::AutoCustom, "", 0, "auto", 0});
        v.push_back({Keep("keyb_idx" + n), Keep("SDL2KeyboardMapping" + n), K::AutoCustom, "", 0, "auto", 0});
    }
    // For K::ListNumber rows the fifth value is the shift from the option's number to its position
    // in the control's item list: coin_impulse 0 + 1 is position 1, audio_latency 2 - 1 is
    // position 1, and priority 0 + 15 is position 15. For K::Keyword rows the words stand in the
    // same order as the control's items, parted by "|", and a comma joins words that share one
    // position, as in "windows,qt". For K::Screen rows the fifth value packs a screen block and a
    // field.
    const std::vector<MameOptionEntry> rest = {
        {"gl_lib", "SDLAlternativeLibGLToUse", K::AutoCustom, "", 0, "auto", 0},

        // Lists selected by a number.
        {"frameskip fs", "Frameskip", K::ListNumber, "", 0, "0", 0},
        {"speaker_report", "SpeakerReport", K::ListNumber, "", 0, "0", 0},
        {"coin_impulse", "CoinImpulse", K::ListNumber, "", 1, "0", 0},
        {"audio_latency", "AudioLatency", K::ListNumber, "", -1, "2", 0},
        {"priority", "ThreadPriority", K::ListNumber, "", 15, "0", 0},
        {"shadow_mask_tile_mode", "ShadowMaskTileMode", K::ListNumber, "", 0, "0", 0},
        {"bloom_blend_mode", "BloomBlendMode", K::ListNumber, "", 0, "0", 0},
        {"numprocessors np", "NumberProcessors", K::NumProcessors, "", 0, "auto", 0},

        // Lists selected by their item text.
        {"snapview", "SnapView", K::ListText, "internal", 0, "internal", 0},
        {"ctrlr", "ControllerDefinitions", K::ListText, "", 0, "", 0},
        {"paddle_device paddle", "Analog_Paddle", K::ListText, "", 0, "keyboard", 0},
        {"adstick_device adstick", "Analog_Joystick", K::ListText, "", 0, "keyboard", 0},
        {"pedal_device pedal", "Analog_Pedal", K::ListText, "", 0, "keyboard", 0},
        {"dial_device dial", "Analog_Dial", K::ListText, "", 0, "keyboard", 0},
        {"trackball_device trackball", "Analog_Trackball", K::ListText, "", 0, "keyboard", 0},
        {"lightgun_device", "Analog_LightGun", K::ListText, "", 0, "keyboard", 0},
        {"positional_device", "Analog_Positional", K::ListText, "", 0, "keyboard", 0},
        {"mouse_device", "Analog_Mouse", K::ListText, "", 0, "mouse", 0},
        {"ramsize ram", "RAMSize", K::ListText, "", 0, "", 0},

        // Keywords by fixed tables.
        {"sound", "SoundOutputMethod", K::Keyword, "auto|dsound|xaudio2|sdl|portaudio|none", 0, "auto", -1},
        {"samplerate sr", "SampleRate", K::Keyword, "11025|22050|44100|48000|96000|192000", 0, "48000", 3},
        {"output", "OSDOutputProvider", K::Keyword, "auto|console|network|windows|none", 0, "auto", 0},
        {"keyboardprovider", "OSDInputKeyboardProvider", K::Keyword, "auto|rawinput|dinput|win32|uwp|sdl|none", 0, "auto", -1},
        {"mouseprovider", "OSDInputMouseProvider", K::Keyword, "auto|rawinput|dinput|win32|sdl|none", 0, "auto", -1},
        {"lightgunprovider", "OSDInputLightgunProvider", K::Keyword, "auto|win32|rawinput|none", 0, "auto", -1},
        {"joystickprovider", "OSDInputJoystickProvider", K::Keyword, "auto|dinput|xinput|winhybrid|uwp|none", 0, "auto", -1},
        {"debugger", "Debugger", K::Keyword, "auto|internal|windows,qt|none", 0, "auto", 0},
        {"debug_internal di", "Debugger", K::Keyword, "0|1", 0, "", -1},
        {"ui", "TypeUserInterface", K::Keyword, "simple|cabinet", 0, "cabinet", 0},
        {"uifontprovider", "UIFontProvider", K::Keyword, "auto|none|win|sdl", 0, "auto", 0},
        {"monitorprovider", "MonitorProvider", K::Keyword, "auto|win32|dxgi|sdl", 0, "auto", 0},
        {"scalemode sm", "SDLScaleMode", K::Keyword, "none|async|yv12|yuy2|yv12x2|yuy2x2|hwblit|hwbest", 0, "none", 0},
        {"bgfx_backend", "BGFXBackend", K::Keyword, "auto|d3d9|d3d11|d3d12|opengl|gles|metal|vulkan", 0, "auto", 0},
        {"video", "VideoOutputMode", K::Video, "", 0, "auto", 0},
        {"videodriver vd", "SDLVideoDriverToUse", K::Keyword, "auto|x11|directfb", 0, "auto", 0},
        {"renderdriver rd", "SDL2RenderDriverToUse", K::Keyword, "auto|software|opengl|directfb", 0, "auto", 0},
        {"audiodriver ad", "SDLAudioDriverToUse", K::Keyword, "auto|alsa|arts", 0, "auto", 0},

        // Special conversions.
        {"snapsize", "SnapSizeAuto", K::SnapSize, "", 0, "auto", 0},
        {"debugger_font dfont", "DebuggerFont", K::DebuggerFont, "", 0, "auto", 0},
        {"bios", "BiosSetsListView", K::Bios, "", 0, "", 0},
        {"language lang", "DisplayLanguageList", K::Language, "", 0, "", 0},
        {"plugin", "LUAPluginsToEnable", K::Plugin, "", 0, "", 0},
        {"noplugin", "", K::Ignored, "", 0, "", 0},
        {"screen", "ScreenSettings", K::Screen, "", 0 * 8 + ScreenFieldName, "auto", 0},
        {"aspect screen_aspect", "ScreenSettings", K::Screen, "", 0 * 8 + ScreenFieldAspect, "auto", 0},
        {"resolution r", "ScreenSettings", K::Screen, "", 0 * 8 + ScreenFieldResolution, "auto", 0},
        {"view", "ScreenSettings", K::Screen, "", 0 * 8 + ScreenFieldView, "auto", 0},
    };
    // The copied rows hold plain pointers to string literals, which live as long as the program,
    // so they stay valid when the local list goes away.
    v.insert(v.end(), rest.begin(), rest.end());
    // Four numbered screens follow the unnumbered screen options, which use block 0 in the rows
    // above.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        // Each screen owns a block of eight numbers: screen0 starts at 8, screen1 at 16 and
        // screen3 at 32. Dividing by 8 gives the block back and the remainder gives the field,
        // which works only while every ScreenField constant stays below 8. The blocks 0 to 4 line
        // up with the five ScreensSelector items, "All Screens" being 0 and "Screen 1" being
        // screen0.
        const int row = (i + 1) * 8;
        // Only the joined names need Keep(); the control is a literal and is the same for all the
        // screen rows, so the packed number alone tells them apart.
        v.push_back({Keep("screen" + n), "ScreenSettings", K::Screen, "", row + ScreenFieldName, "auto", 0});
        v.push_back({Keep("aspect" + n), "ScreenSettings", K::Screen, "", row + ScreenFieldAspect, "auto", 0});
        // The alias goes into the same string after a space, for i = 0 "resolution0 r0". The long
        // name must come first, since MameOptionMainName() takes the text before the first space.
        v.push_back({Keep("resolution" + n + " r" + n), "ScreenSettings", K::Screen, "", row + ScreenFieldResolution, "auto", 0});
        v.push_back({Keep("view" + n), "ScreenSettings", K::Screen, "", row + ScreenFieldView, "auto", 0});
    }
    return v;
}

// Maps each option name, aliases included, to the position of its row in the vocabulary.
struct NameIndex {
    QHash<QByteArray, int> byName;
};

// Builds the index on the first call and returns the same object afterwards; the language makes
// that initialisation happen once even when threads race for it. Names are compared byte for byte,
// so case matters.
const NameIndex &Index()
{
    static const NameIndex index = [] {
        NameIndex idx;
        // Asking for the vocabulary here makes sure it is complete before it is indexed.
        // BuildVocabulary() must therefore never look up a name itself, because that would enter
        // the initialisation of these statics again.
        const auto &v = MameOptionVocabulary();
        // All the names of a row get the same position: "rompath rp biospath bp" is the second
        // row, so its four names all map to 1. If a name stood in two rows, the earlier row would
        // keep it, which makes row order the tie-breaker. Empty pieces, as a doubled space would
        // give, are skipped, so an empty name is never found.
        for (int i = 0; i < int(v.size()); ++i)
            for (const QByteArray &name : QByteArray(v[size_t(i)].names).split(' '))
                if (!name.isEmpty() && !idx.byName.contains(name))
                    idx.byName.insert(name, i);
        return idx;
    }();
    return index;
}

// Gives the whole numbers as item texts with both ends included, so Numbers(0, 10) has 11 items.
// The list is empty when `from` is greater than `to`.
QStringList Numbers(int from, int to)
{
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i);
    return items;
}

} // namespace

// Returns the one shared table, built on the first call. It is const and never grows after that,
// which is why FindMameOption() can hand out pointers to its rows and callers can keep them while
// the program runs.
const std::vector<MameOptionEntry> &MameOptionVocabulary()
{
    static const std::vector<MameOptionEntry> vocabulary = BuildVocabulary();
    return vocabulary;
}

// Finds the row for a main name or an alias, so "rp" and "rompath" give the same pointer. The name
// must come without a leading dash and in its exact case. The result is null for an unknown name
// and has to be checked; "noplugin" does have a row, of kind K::Ignored, and so differs from an
// unknown name.
const MameOptionEntry *FindMameOption(QByteArrayView name)
{
    const auto &idx = Index();
    // The view is copied into a QByteArray because that is the key type of the hash.
    const auto it = idx.byName.constFind(name.toByteArray());
    return it == idx.byName.constEnd() ? nullptr : &MameOptionVocabulary()[size_t(*it)];
}

// Gives the name before the first space, or the whole text when the option has no alias.
QString MameOptionMainName(const MameOptionEntry &entry)
{
    // The distance from the start to the space is the length of the main name: in "filter
    // d3dfilter flt glfilter" the space is at offset 6, which gives "filter".
    const char *space = std::strchr(entry.names, ' ');
    return space ? QString::fromLatin1(entry.names, int(space - entry.names)) : QString::fromLatin1(entry.names);
}

// MAME's own sections of its option files and their options, in its order, as MAME 0.251 (the
// SDL build) writes them: where MAME cannot be asked, an option its file lacks is added under
// the heading MAME would give it.
struct MameOptionSectionRow {
    // The heading of a section, as text without any comment mark.
    const char *heading;
    // Options parted by single spaces. Unlike the names of a vocabulary row, these are separate
    // options and not aliases of one. A name here need not be a main name, as "crosshairpath" is
    // an alias in the vocabulary, and some, such as "state" or "joystick_map", have no vocabulary
    // row, so FindMameOption() gives null for them.
    const char *names;
};
// The order of the sections and of the names inside them is data, since
// MameOptionsInSectionOrder() passes it on unchanged. Where a list runs over several literals, the
// compiler joins them with nothing between, so each literal but the last must end in a space;
// without it "cheatpath" and "crosshairpath" would become one name.
constexpr MameOptionSectionRow MameOptionSectionRows[] = {
    {"CORE CONFIGURATION OPTIONS",
     "readconfig writeconfig"},
    {"CORE SEARCH PATH OPTIONS",
     "homepath rompath hashpath samplepath artpath ctrlrpath inipath fontpath cheatpath "
     "crosshairpath pluginspath languagepath swpath"},
    {"CORE OUTPUT DIRECTORY OPTIONS",
     "cfg_directory nvram_directory input_directory state_directory snapshot_directory "
     "diff_directory comment_directory share_directory"},
    {"CORE STATE/PLAYBACK OPTIONS",
     "state autosave rewind rewind_capacity playback record exit_after_playback mngwrite "
     "aviwrite wavwrite snapname snapsize snapview snapbilinear statename burnin"},
    {"CORE PERFORMANCE OPTIONS",
     "autoframeskip frameskip seconds_to_run throttle sleep speed refreshspeed lowlatency"},
    {"CORE RENDER OPTIONS",
     "keepaspect unevenstretch unevenstretchx unevenstretchy autostretchxy intoverscan "
     "intscalex intscaley"},
    {"CORE ROTATION OPTIONS",
     "rotate ror rol autoror autorol flipx flipy"},
    {"CORE ARTWORK OPTIONS",
     "artwork_crop fallback_artwork override_artwork"},
    {"CORE SCREEN OPTIONS",
     "brightness contrast gamma pause_brightness effect"},
    {"CORE VECTOR OPTIONS",
     "beam_width_min beam_width_max beam_dot_size beam_intensity_weight flicker"},
    {"CORE SOUND OPTIONS",
     "samplerate samples volume compressor speaker_report"},
    {"CORE INPUT OPTIONS",
     "coin_lockout ctrlr mouse joystick lightgun multikeyboard multimouse steadykey ui_active "
     "offscreen_reload joystick_map joystick_deadzone joystick_saturation natural "
     "joystick_contradictory coin_impulse"},
    {"CORE INPUT AUTOMATIC ENABLE OPTIONS",
     "paddle_device adstick_device pedal_device dial_device trackball_device lightgun_device "
     "positional_device mouse_device"},
    {"CORE DEBUGGING OPTIONS",
     "verbose log oslog debug update_in_pause debugscript debuglog"},
    {"CORE COMM OPTIONS",
     "comm_localhost comm_localport comm_remotehost comm_remoteport comm_framesync"},
    {"CORE MISC OPTIONS",
     "drc drc_use_c drc_log_uml drc_log_native bios cheat skip_gameinfo uifont ui ramsize "
     "confirm_quit ui_mouse language nvram_save"},
    {"SCRIPTING OPTIONS",
     "autoboot_command autoboot_delay autoboot_script console plugins plugin noplugin"},
    {"HTTP SERVER OPTIONS",
     "http http_port http_root"},
    {"OSD KEYBOARD MAPPING OPTIONS",
     "uimodekey"},
    {"OSD FONT OPTIONS",
     "uifontprovider"},
    {"OSD OUTPUT OPTIONS",
     "output"},
    {"OSD INPUT OPTIONS",
     "keyboardprovider mouseprovider lightgunprovider joystickprovider"},
    {"OSD DEBUGGING OPTIONS",
     "debugger debugger_port debugger_font debugger_font_size watchdog"},
    {"OSD PERFORMANCE OPTIONS",
     "numprocessors bench"},
    {"OSD VIDEO OPTIONS",
     "video numscreens window maximize waitvsync syncrefresh monitorprovider"},
    {"OSD PER-WINDOW VIDEO OPTIONS",
     "screen aspect resolution view screen0 aspect0 resolution0 view0 screen1 aspect1 "
     "resolution1 view1 screen2 aspect2 resolution2 view2 screen3 aspect3 resolution3 view3"},
    {"OSD FULL SCREEN OPTIONS",
     "switchres"},
    {"OSD ACCELERATED VIDEO OPTIONS",
     "filter prescale"},
    {"OpenGL-SPECIFIC OPTIONS",
     "gl_forcepow2texture gl_notexturerect gl_vbo gl_pbo gl_glsl gl_glsl_filter "
     "glsl_shader_mame0 glsl_shader_mame1 glsl_shader_mame2 glsl_shader_mame3 glsl_shader_mame4 "
     "glsl_shader_mame5 glsl_shader_mame6 glsl_shader_mame7 glsl_shader_mame8 glsl_shader_mame9 "
     "glsl_shader_screen0 glsl_shader_screen1 glsl_shader_screen2 glsl_shader_screen3 "
     "glsl_shader_screen4 glsl_shader_screen5 glsl_shader_screen6 glsl_shader_screen7 "
     "glsl_shader_screen8 glsl_shader_screen9"},
    {"OSD SOUND OPTIONS",
     "sound audio_latency"},
    {"PORTAUDIO OPTIONS",
     "pa_api pa_device pa_latency"},
    {"BGFX POST-PROCESSING OPTIONS",
     "bgfx_path bgfx_backend bgfx_debug bgfx_screen_chains bgfx_shadow_mask bgfx_lut "
     "bgfx_avi_name"},
    {"SDL PERFORMANCE OPTIONS",
     "sdlvideofps"},
    {"SDL VIDEO OPTIONS",
     "centerh centerv scalemode"},
    {"SDL FULL SCREEN OPTIONS",
     "useallheads attach_window"},
    {"SDL KEYBOARD MAPPING",
     "keymap keymap_file"},
    {"SDL JOYSTICK MAPPING",
     "sixaxis"},
    {"SDL LIGHTGUN MAPPING",
     "lightgun_index1 lightgun_index2 lightgun_index3 lightgun_index4 lightgun_index5 "
     "lightgun_index6 lightgun_index7 lightgun_index8"},
    {"SDL LOW-LEVEL DRIVER OPTIONS",
     "videodriver renderdriver audiodriver gl_lib"},

};

// Flattens the section table into one list of pairs, an option name and the heading it belongs
// under. The list begins with readconfig and writeconfig under "CORE CONFIGURATION OPTIONS" and
// goes on with homepath under the next heading. A heading is repeated for each of its options, so
// a new section starts where the heading changes.
QList<MameSectionOption> MameOptionsInSectionOrder()
{
    // The list is made anew on each call, so a caller that needs it often should keep it. Empty
    // pieces are not dropped here, unlike in Index(), so a doubled space in the table would add an
    // option with an empty name.
    QList<MameSectionOption> options;
    for (const MameOptionSectionRow &row : MameOptionSectionRows)
        for (const QByteArray &name : QByteArray(row.names).split(' '))
            options.push_back({name, QByteArray(row.heading)});
    return options;
}

// Gives all the names of a row in table order, so the first item is the one MameOptionMainName()
// returns and the rest are aliases.
QStringList MameOptionNames(const MameOptionEntry &entry)
{
    return QString::fromLatin1(entry.names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Gives the fixed display texts of a list control, looked up by the control name and not by the
// option name. A control without an entry gives an empty list; that includes VideoOutputMode,
// whose items depend on the build and come from VideoOutputModeItems().
QStringList MameControlItems(const QString &control)
{
    // The table is filled once for all controls, whichever control the first caller asks for.
    // Later calls are a single hash lookup.
    static const QHash<QString, QStringList> items = [] {
        QHash<QString, QStringList> t;
        // The `control` parameter of this helper hides the one of the outer function, so the
        // requested control plays no part in filling the table. Items are parted by "|", which
        // leaves spaces, commas and slashes free for use in the texts.
        auto add = [&t](const char *control, const char *list) {
            t.insert(QString::fromLatin1(control), QString::fromLatin1(list).split(QLatin1Char('|')));
        };
        // For controls of the K::Keyword rows the position links the text to the word: "XAudio2"
        // is at position 2 here and "xaudio2" at position 2 of the `sound` row. Insert, remove or
        // move an item in both places together.
        add("SoundOutputMethod", "Auto|DirectSound|XAudio2|SDL|PortAudio|None");
        // The default rate "48000" is at position 3, the number its vocabulary row also carries in
        // its last column.
        add("SampleRate", "11025 Hz|22050 Hz|44100 Hz|48000 Hz|96000 Hz|192000 Hz");
        add("OSDOutputProvider", "Auto|Console|Network|Windows|None");
        add("OSDInputKeyboardProvider", "Auto|Raw Input|DirectInput|Win32|UWP|SDL|None");
        add("OSDInputMouseProvider", "Auto|Raw Input|DirectInput|Win32|SDL|None");
        add("OSDInputLightgunProvider", "Auto|Win32|Raw Input|None");
        add("OSDInputJoystickProvider", "Auto|DirectInput|XInput|WinHybrid|UWP|None");
        // Two options share this list. For `debugger` the third item stands for both "windows" and
        // "qt"; for `debug_internal` the table "0|1" covers only the first two items, so 0 is
        // "Auto" and 1 is "Internal".
        add("Debugger", "Auto|Internal|Windows|None");
        add("TypeUserInterface", "Simple|Cabinet");
        add("UIFontProvider", "Auto|None|Win|SDL");
        add("MonitorProvider", "Auto|Win32|DXGI|SDL");
        add("SDLScaleMode", "None|Async|YV12|YUY2|YV12x2|YUY2x2|HWBlit|HWBest");
        add("BGFXBackend", "Auto|Direct3D 9|Direct3D 11|Direct3D 12|OpenGL|OpenGL ES|Metal|Vulkan");
        add("SDLVideoDriverToUse", "Auto|X11|DirectFB");
        add("SDL2RenderDriverToUse", "Auto|Software|OpenGL|DirectFB");
        add("SDLAudioDriverToUse", "Auto|ALSA|aRts");
        add("SpeakerReport", "0|1|2|3");
        // The list starts at the value -1, which is why the vocabulary row carries a shift of 1:
        // -1 is position 0, 0 is position 1, and 10 is position 11.
        add("CoinImpulse", "Disabled|Obbey Driver|1|2|3|4|5|6|7|8|9|10");
        // The values start at 1, so the row's shift is -1 and the default 2 selects "2/5" at
        // position 1.
        add("AudioLatency", "1/5|2/5|3/5|4/5|5/5");
        add("ShadowMaskTileMode", "Screen|Source");
        add("BloomBlendMode", "Brighten|Darken");
        add("SnapView", "Internal|Auto|Native");
        add("ControllerDefinitions", "(None)");
        // The position is the screen block of the K::Screen rows: 0 for the unnumbered options,
        // and 1 to 4 for screen0 to screen3. The texts count from 1 while the option names count
        // from 0.
        add("ScreensSelector", "All Screens|Screen 1|Screen 2|Screen 3|Screen 4");
        add("ScreenAspectRatio", "Auto|4:3|3:4|16:9|9:16|16:10|10:16|5:4|3:2");
        add("ScreenResolution",
            "Auto|320x200|320x240|400x300|480x360|512x384|640x400|640x480|720x480|720x576|800x600|848x480|960x600|"
            "1024x768|1088x612|1152x864|1280x720|1280x768|1280x800|1280x960|1280x1024|1360x768|1440x900|1600x900|"
            "1600x1024|1600x1200|1680x1050|1920x1080|1920x1200|1920x1440|2048x1536|2560x1440|3840x2160");
        add("ScreenRefreshRate", "Auto|50|59|60|70|72|75|85|100|120|140|144|150|165|170|200|240");
        add("ScreenView", "Auto|Standard|Pixel Aspect|Cropped|Stretched|Native");
        add("ScreenName", "Auto");
        add("SDLAlternativeLibGLToUse", "Auto|Custom");
        for (const char *analog : {"Analog_Paddle", "Analog_Joystick", "Analog_Pedal", "Analog_Dial", "Analog_Trackball",
                                   "Analog_LightGun", "Analog_Positional", "Analog_Mouse"})
            add(analog, "None|Keyboard|Mouse|Lightgun|Joystick");
        // These lists skip the "|" helper and are stored under the control names that
        // BuildVocabulary() makes, such as SDLJoystickMapping1. The lower-case "auto" is the same
        // text as the default in those rows.
        for (int i = 1; i <= 8; ++i)
            for (const char *stem : {"SDLJoystickMapping", "SDLLightgunMapping", "SDL2MouseMapping", "SDL2KeyboardMapping"})
                t.insert(QString::fromLatin1(stem) + QString::number(i), {QStringLiteral("auto"), QStringLiteral("Custom Name")});
        // The list starts at 0, so the frameskip value is its own position and the vocabulary row
        // needs no shift.
        t.insert(QStringLiteral("Frameskip"), Numbers(0, 10));
        // Gives 17 items, from -15 to 1. The value 0 lies at position 15, which is the shift in
        // the `priority` row; another lower end here needs another shift there.
        t.insert(QStringLiteral("ThreadPriority"), Numbers(-15, 1));
        return t;
    }();
    // value() returns an empty list for an unknown control and adds nothing to the table, so
    // callers need no check before the call.
    return items.value(control);
}

// Splits the words of a K::Keyword row first by "|" into positions and then by "," into the words
// that share a position. "auto|internal|windows,qt|none" gives four entries, the third holding
// "windows" and "qt". Use it only for that kind, since `param` means something else for others,
// such as a number format for K::Float.
std::vector<QStringList> MameKeywordTable(const MameOptionEntry &entry)
{
    std::vector<QStringList> table;
    // Empty parts are kept, so that the positions stay in step with the control's items. For the
    // same reason an empty `param` gives one entry with one empty word and not an empty table.
    for (const QString &item : QString::fromLatin1(entry.param).split(QLatin1Char('|')))
        table.push_back(item.split(QLatin1Char(',')));
    return table;
}

// Holds the limits, steps, start value and caption of the controls behind the K::Int and K::Float
// rows. The flag is true exactly for the controls of K::Float rows, so a change of kind in the
// vocabulary needs a change here.
const std::vector<MameGaugeSpec> &MameGauges()
{
    // The captions carry printf-style marks of differing types: %u for the prescale, %d for the
    // volume, %s for the autoboot delay and %f for the real numbers. Whatever fills them in has to
    // pass a value of the matching type. Some rows have no caption text at all.
    static const std::vector<MameGaugeSpec> gauges = {
        {"Speed", 0.1, 100.0, 0.1, 0.5, 1.0, true, "Gameplay Speed [%3.2f]"},
        {"Prescale_ScaleScreen", 1, 8, 1, 1, 1, false, "Resolution Prescale [%ux]"},
        {"Brightness", 0.1, 2.0, 0.01, 0.05, 1.0, true, "Brightness Correction [%1.2f]"},
        {"Contrast", 0.1, 2.0, 0.05, 0.05, 1.0, true, "Contrast Correction [%1.2f]"},
        {"Gamma", 0.1, 3.0, 0.05, 0.05, 1.0, true, "Gamma Correction [%1.2f]"},
        {"PauseBrightness", 0.5, 2.0, 0.05, 0.05, 0.65, true, "Pause Brightness [%1.2f]"},
        {"FullScreenBrightness", 0.1, 2.0, 0.01, 0.05, 1.0, true, "Brightness Correction [%1.2f]"},
        {"FullScreenContrast", 0.1, 2.0, 0.05, 0.05, 1.0, true, "Contrast Correction [%1.2f]"},
        {"FullScreenGamma", 0.1, 3.0, 0.05, 0.05, 1.0, true, "Gamma Correction [%1.2f]"},
        {"VectorFlickerEffect", 0, 100.0, 0.5, 10.0, 0, true, "Flicker Effect [%3.2f]"},
        {"VectorBeamWidthMin", 0.01, 10.0, 0.01, 0.1, 1.0, true, "Beam Min Width [%2.2f]"},
        {"VectorBeamWidthMax", 0.01, 10.0, 0.01, 0.1, 1.0, true, "Beam Max Width [%2.2f]"},
        {"VectorBeamIntensityWeight", -1.0, 1.0, 0.01, 0.1, 0, true, "Beam Intensity Weight %1.2f"},
        {"VectorBeamDotSize", 1.0, 10.0, 0.01, 0.1, 1.0, true, "Beam Dot Size %2.2f"},
        {"VectorBeamSmooth", 0, 1.0, 0.01, 0.1, 0, true, "Beam Smooth [%1.2f]"},
        {"VectorMaximumAttenuation", 0, 1.0, 0.01, 0.1, 0.5, true, "Maximum Attenuation [%1.2f]"},
        {"VectorMinimumLengthAttenuation", 0.001, 1.0, 0.001, 0.01, 0.5, true, "Minimum Attenuation Length [%1.3f]"},
        {"JoystickDeadzone", 0, 1.0, 0.05, 0.1, 0.3, true, "Joystick Deadzone [%1.2f]"},
        {"JoystickSaturation", 0, 1.0, 0.05, 0.1, 0.85, true, "Joystick Saturation [%1.2f]"},
        {"Volume", -32, 0, 1, 5, 0, false, "Volume Attenuation [%ddB]"},
        {"Benchmark", 0, 900, 1, 60, 0, false, ""},
        {"SecondsToRun", 0, 900, 1, 60, 0, false, ""},
        {"AutobootDelay", 0, 180, 1, 5, 0, false, "Delay Timer [%s]"},
        {"SaveStateRewindBufferSize", 1, 2048, 1, 5, 100, false, ""},
        {"DebuggerFontSize", -1, 48, 1, 4, 0, false, ""},
        {"NumberScreens", 1, 4, 1, 1, 1, false, ""},
    };
    return gauges;
}

// Searches the gauges by exact control name and gives null when the control has none. A plain scan
// is enough for a table of 26 rows. The pointer leads into the static table, so it stays valid and
// must not be freed.
const MameGaugeSpec *FindMameGauge(const QString &control)
{
    // The loop variable has to be a reference, because its address is returned; with a copy the
    // pointer would dangle as soon as the loop ended.
    for (const MameGaugeSpec &g : MameGauges())
        if (control == QLatin1String(g.control))
            return &g;
    return nullptr;
}

// Gives the items of the video output list for the SDL build or the other build. The same text can
// lie at different positions: "OpenGL" is at 2 in the first list and at 4 in the second, and
// "None" is at 5 or 6. A position therefore means something only together with the same `sdlBuild`
// value.
QStringList VideoOutputModeItems(bool sdlBuild)
{
    if (sdlBuild)
        return {QStringLiteral("Auto"), QStringLiteral("Software"), QStringLiteral("OpenGL"), QStringLiteral("SDL2 Accel"),
                QStringLiteral("BGFX (cross-platform)"), QStringLiteral("None")};
    return {QStringLiteral("Auto"), QStringLiteral("GDI"), QStringLiteral("DirectDraw"), QStringLiteral("Direct3D"),
            QStringLiteral("OpenGL"), QStringLiteral("BGFX (cross-platform)"), QStringLiteral("None")};
}
