// Everything a program built on Orvo includes.
#pragma once

#include "app.h"
#include "button.h"
#include "call_trace.h"
#include "canvas.h"
#include "container.h"
#include "control.h"
#include "dialogs.h"
#include "frame.h"
#include "label.h"
#include "layout_container.h"
#include "program.h"
#include "types.h"
#include "window.h"
