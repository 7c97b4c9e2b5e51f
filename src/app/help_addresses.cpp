/*
 * Picks each address: a set, non-empty environment variable as given, else a file URL of the
 * installed help page.
 */
#include "app/help_addresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace {

QString InstalledHelpPage() {
  const QDir program_folder(QCoreApplication::applicationDirPath());
  return QUrl::fromLocalFile(
             program_folder.absoluteFilePath(QStringLiteral("../share/pstsplit/help/index.html")))
      .toString(QUrl::NormalizePathSegments);
}

QString AddressFromEnvironment(const char* variable) {
  const QString address = qEnvironmentVariable(variable);
  return address.isEmpty() ? InstalledHelpPage() : address;
}

}  // namespace

QString HelpPageAddress() { return AddressFromEnvironment("PSTSPLIT_HELP_URL"); }

QString HomePageAddress() { return AddressFromEnvironment("PSTSPLIT_HOME_URL"); }
