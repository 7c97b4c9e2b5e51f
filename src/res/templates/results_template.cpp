/*
 * Lays out the modal results dialog, which has an empty title: a heading, a folder text left blank
 * in the template, a bordered list view for the new files and a single OK button. The layout is
 * built once on first call, as a function-local static.
 */
#include "res/templates/results_template.h"

#include "res/resource_ids.h"

namespace res::results {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  static const platform::DialogTemplate dialog{
      kTemplateResults,
      platform::DialogKind::kModal,
      312,
      220,
      "",
      false,
      {
          {ControlKind::kStaticText,
           kHeading,
           {3, 4, 303, 16},
           "The PST Split process has been completed successfully. The new PST file(s) are "
           "saved to the following location:"},
          {ControlKind::kStaticText, kFolderLink, {7, 25, 298, 20}, ""},
          {ControlKind::kListView, kFileList, {6, 50, 300, 148}, "", style::kBorder},
          {ControlKind::kPushButton, kOk, {123, 201, 55, 16}, "OK"},
      }};
  return dialog;
}

}  // namespace res::results
