// The whole window layer in one include.
#pragma once

#include "application.h"
#include "buttons.h"
#include "colors.h"
#include "cursors.h"
#include "dialog.h"
#include "fonts.h"
#include "gauge.h"
#include "groupbox.h"
#include "image.h"
#include "label.h"
#include "lineedit.h"
#include "menu.h"
#include "notebook.h"
#include "panel.h"
#include "timer.h"
