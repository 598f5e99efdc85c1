// The display-free helpers in one include: folders, money and day serials, application texts and
// the program's clock.
#pragma once

#include "apptexts.h"
#include "clock.h"
#include "folders.h"
#include "moneyutils.h"
