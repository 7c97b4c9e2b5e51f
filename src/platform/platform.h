#pragma once

// The desktop platform the wizard runs on (Qt 6 Widgets underneath). Include this one header.
//
// How to build a page or dialog:
//  1. Template as data: add src/res/templates/<name>_template.h/.cpp (see main_template.*)
//     with the dialog's control ids in a namespace (res::<name>::kNext = 1020, ...) and a
//     function returning a static platform::DialogTemplate: id, DialogKind::kPage (460 x 283,
//     thin border, no title bar, own taskbar entry) or kModal (title bar), size in dialog
//     units, and one ControlTemplate per control {kind, id, {x, y, w, h}, "text", style flags,
//     image number}. Shared ids (images, menu 148, commands) are in res/resource_ids.h.
//  2. The class derives from WizardDialog (src/ui/pages/wizard_dialog.h, the shared frame:
//     Help menu, Back, Close, Next chaining, message boxes), itself a platform::Dialog.
//     Its constructor passes the template and the parent, and binds handlers:
//       OnClicked(res::file_info::kNext, [this] { OnNextClicked(); });
//     OnInitDialog() sets the page up; reach controls with Control<platform::Edit>(id).
//  3. Run: modal with DoModal() (returns the EndDialog() result), or modeless with
//     Create(owner) and Show()/Hide(); DestroyWindow() drops the window but keeps the object.
//  4. Threads: every PascalCase operation of Dialog and of the controls works from any
//     thread (off the UI thread it runs there and waits), and so do ShowMessageBox and
//     DoModal. Qt's own lower-case widget functions are UI-thread only. Start workers with
//     StartWorkerThread(); never join a worker from the UI thread while it may still wait
//     for the UI thread. Modal boxes come first: a dialog is hidden or destroyed only once the
//     boxes over it have closed (a worker waits for the answer), and a worker's box waits for
//     any box the user has open; a page calls StartClosing() before it waits for its worker.
//  5. Tests: MessageResponder answers and records message boxes; FileDialogResponder answers
//     and records file and folder dialogs; ModalResponder drives each modal dialog as its loop
//     starts; DesktopRecorder records opened addresses and files.
//     Enter and Esc do nothing in a dialog (message boxes and file dialogs keep theirs); a
//     press on the surface drags the window until the button is released.

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/date_time_picker.h"
#include "platform/desktop.h"
#include "platform/dialog.h"
#include "platform/dialog_result.h"
#include "platform/dialog_template.h"
#include "platform/dialog_units.h"
#include "platform/edit.h"
#include "platform/file_dialogs.h"
#include "platform/group_box.h"
#include "platform/guarded.h"
#include "platform/images.h"
#include "platform/link_button.h"
#include "platform/list_view.h"
#include "platform/menu_button.h"
#include "platform/message_box.h"
#include "platform/ole_date_time.h"
#include "platform/picture.h"
#include "platform/progress_bar.h"
#include "platform/push_button.h"
#include "platform/radio_button.h"
#include "platform/single_instance_marker.h"
#include "platform/static_text.h"
#include "platform/tree_view.h"
#include "platform/ui_thread.h"
#include "platform/visual_style.h"
#include "platform/wait_cursor.h"
#include "platform/worker_thread.h"
