#pragma once

// Numbers of the shared resources: dialog templates, images, the Help menu and its commands,
// and the buttons every dialog frame has. A dialog's own control ids live beside its template
// (res/templates/<name>_template.h).

namespace res {

// Dialog templates.
inline constexpr int kTemplateAbout = 100;
inline constexpr int kTemplateMainPage = 102;
inline constexpr int kTemplateSplitOption = 164;
inline constexpr int kTemplatePassword = 165;
inline constexpr int kTemplateDateRange = 172;
inline constexpr int kTemplateSender = 173;
inline constexpr int kTemplateSize = 174;
inline constexpr int kTemplateOutputOption = 175;
inline constexpr int kTemplateFileInfo = 200;
inline constexpr int kTemplateResults = 204;

// Images (":/images/<number>.svg"). Button images come as normal and hot (under the mouse).
inline constexpr int kIconMain = 128;
inline constexpr int kImageCancel = 134;
inline constexpr int kImageOk = 135;
inline constexpr int kImageBack = 138;
inline constexpr int kImageBackHot = 139;
inline constexpr int kImageNext = 142;
inline constexpr int kImageNextHot = 143;
inline constexpr int kImageHelp = 149;
inline constexpr int kImageHelpHot = 150;
inline constexpr int kImageClose = 151;
inline constexpr int kImageCloseHot = 152;
inline constexpr int kImageBanner = 155;
inline constexpr int kImageFolderIcons = 181;  // strip of eighteen 16 x 16 icons
inline constexpr int kImageHeaderChecks = 182;  // strip: blank, empty box, ticked box
inline constexpr int kImageNewFile = 198;       // 16 x 16, black transparent
inline constexpr int kImageAbout = 206;
inline constexpr int kImageInformation = 209;

// The Help menu (menu 148) and its commands.
inline constexpr int kMenuHelp = 148;
inline constexpr int kCommandHelp = 32771;
inline constexpr int kCommandSoftwareHomepage = 32774;
inline constexpr int kCommandAbout = 32775;

// Buttons with the system's own ids.
inline constexpr int kButtonOk = 1;
inline constexpr int kButtonClose = 2;  // Close on most pages, Cancel on dialogs

}  // namespace res
