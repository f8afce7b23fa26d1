// menus.h: the pull-down menus; everything is declared in menu.h.
#pragma once

#include "dialogs/menu.h"
