// ncurses without its function-like macros (erase, clear, move, refresh, ...), which would otherwise
// collide with the standard library's member functions.
#pragma once

#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#include <curses.h>
