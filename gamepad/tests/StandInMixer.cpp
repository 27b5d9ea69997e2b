// A library under SDL2_mixer's name that holds none of its functions: put first on the game's
// library path, it leaves the game without a mixer while SDL itself loads as always.
extern "C" int glim_stand_in_mixer() {
    return 0;
}
