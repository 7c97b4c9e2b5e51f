/*
 * Reads a folder's name, default message class, path, items and subfolders through the base
 * wrapper's getters. Delete alone calls InvokeHelper directly, and it returns early on an empty
 * wrapper.
 */
#include "store/rdo_folder.h"

#include "contract/store_contract.h"

using namespace contract::folder;

QString RdoFolder::GetName() const { return GetText(kName); }

QString RdoFolder::GetDefaultMessageClass() const { return GetText(kDefaultMessageClass); }

com::DispatchPtr RdoFolder::GetItems() const { return GetObject(kItems); }

com::DispatchPtr RdoFolder::GetFolders() const { return GetObject(kFolders); }

void RdoFolder::Delete() const {
  if (empty()) return;
  InvokeHelper(kDelete, com::CallKind::kMethod, com::VarType::kEmpty, {}, {});
}

QString RdoFolder::GetFolderPath() const { return GetText(kFolderPath); }
