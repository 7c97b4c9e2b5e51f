/*
 * Builds, on first call, the Help menu template for menu kMenuHelp with its three commands and
 * returns that same object afterwards.
 */
#include "res/help_menu.h"

#include "res/resource_ids.h"

namespace res {

const platform::MenuTemplate& HelpMenu() {
  static const platform::MenuTemplate menu{kMenuHelp,
                                           {{kCommandHelp, "Help"},
                                            {kCommandSoftwareHomepage, "Software Homepage"},
                                            {kCommandAbout, "About"}}};
  return menu;
}

}  // namespace res
