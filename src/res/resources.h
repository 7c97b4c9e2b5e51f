#pragma once

namespace res {

// Registers the embedded images; the program and every UI test call it once, before the
// first dialog is built (the resources sit in a static library, so nothing pulls them in).
void InitResources();

}  // namespace res
