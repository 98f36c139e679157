// The window host: the only file that talks to SDL.
#include <SDL.h>
