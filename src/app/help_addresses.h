#pragma once

#include <QString>

// The product has no web site: help and home page are a local HTML page installed with the
// program (share/pstsplit/help/index.html beside the program's folder). PSTSPLIT_HELP_URL and
// PSTSPLIT_HOME_URL override either address.
QString HelpPageAddress();
QString HomePageAddress();
