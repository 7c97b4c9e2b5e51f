#pragma once

#include "platform/dialog_template.h"

namespace res {

// Menu 148, first submenu "Menu_Help": Help, Software Homepage, About.
const platform::MenuTemplate& HelpMenu();

}  // namespace res
