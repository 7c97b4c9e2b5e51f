#pragma once

// The application title: every window's text and every message box's caption.
inline constexpr char kApplicationTitle[] = "Tarvix PST Split x86 v17.0";
