#include "store/rdo_folder.h"

namespace {

constexpr com::DispId kName = 0x0;
constexpr com::DispId kDefaultMessageClass = 0x7;
constexpr com::DispId kItems = 0x11;
constexpr com::DispId kFolders = 0x12;
constexpr com::DispId kDelete = 0x14;
constexpr com::DispId kFolderPath = 0x60040001;

}  // namespace

QString RdoFolder::GetName() const { return GetText(kName); }

QString RdoFolder::GetDefaultMessageClass() const { return GetText(kDefaultMessageClass); }

com::DispatchPtr RdoFolder::GetItems() const { return GetObject(kItems); }

com::DispatchPtr RdoFolder::GetFolders() const { return GetObject(kFolders); }

void RdoFolder::Delete() const {
  if (empty()) return;
  InvokeHelper(kDelete, com::CallKind::kMethod, com::VarType::kEmpty, {}, {});
}

QString RdoFolder::GetFolderPath() const { return GetText(kFolderPath); }
